// After the boss of world 7 is beaten.
#include "Story.as"

void main()
{
    ClearScene(7, "The shrine is free. One battle remains.");
}
