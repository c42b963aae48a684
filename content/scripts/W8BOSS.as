// Before the boss of world 8.
#include "Story.as"

void main()
{
    BossScene(8, "The final battle: Gorvy returns above the lava.");
}
