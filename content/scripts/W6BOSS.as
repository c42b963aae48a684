// Before the boss of world 6.
#include "Story.as"

void main()
{
    BossScene(6, "Lorvane", "tosyokan", "gorvyset", rect(0, 0, 128, 128),
              "Gorvy blocks the bridge over the lava.",
              "Nelet looks for the axe that cuts the bridge.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
