// After the boss of world 5 is beaten.
#include "Story.as"

void main()
{
    ClearScene(5, "Wendmoor is calm again. Lorvane is near.");
}
