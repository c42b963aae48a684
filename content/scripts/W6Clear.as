// After the boss of world 6 is beaten.
#include "Story.as"

void main()
{
    ClearScene(6, "The crystals of Lorvane fade. The shrine is close.");
}
