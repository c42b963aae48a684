// Before the boss of world 6.
#include "Story.as"

void main()
{
    BossScene(6, "Gorvy hides behind crystals in Lorvane.");
}
