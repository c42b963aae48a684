// After the boss of world 4 is beaten.
#include "Story.as"

void main()
{
    ClearScene(4, "Tessmire is crossed. The wind of Wendmoor calls.");
}
