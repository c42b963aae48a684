// Before the boss of world 6.
#include "Story.as"

void main()
{
    BossScene(6, "Lorvane", "tosyokan.lag", "tosyokan", 422, "gorvyset.lag", "gorvyset",
              rect(0, 0, 80, 80),
              "Gorvy blocks the bridge over the lava.",
              "Nelet looks for the axe that cuts the bridge.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
