// After the boss of world 5 is beaten.
#include "Story.as"

void main()
{
    ClearScene(5, "Wendmoor", "wendle.lag", "wendle", 402,
               "The storm breaks and the moor is bright.",
               "The road turns towards the burning halls of Lorvane.");
}
