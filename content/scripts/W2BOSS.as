// Before the boss of world 2.
#include "Story.as"

void main()
{
    BossScene(2, "Istrel waits before the Ravelholm, knives ready.");
}
