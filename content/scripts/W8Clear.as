// After the boss of world 8 is beaten.
#include "Story.as"

void main()
{
    ClearScene(8, "The Final Battle", "final.lag", "final", 382,
               "Nelet and Sorvin are together at last.",
               "Hand in hand, they start the long walk home.");
}
