// After the boss of world 8 is beaten.
#include "Story.as"

void main()
{
    ClearScene(8, "Nelet and Sorvin are together at last.");
}
