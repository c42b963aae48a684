// After the boss of world 4 is beaten.
#include "Story.as"

void main()
{
    ClearScene(4, "Tessmire", "kawa.lag", "kawa", 300,
               "The mists thin and the river runs clear.",
               "A cold wind blows in from Wendmoor.");
}
