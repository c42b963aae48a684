// After the boss of world 2 is beaten.
#include "Story.as"

void main()
{
    ClearScene(2, "In Front of the Ravelholm", "ravelholm.lag", "ravelholm", 422,
               "The gate of the Ravelholm swings open.",
               "Beyond it the crags of Ombrisk rise into the mist.");
}
