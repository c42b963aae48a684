// Before the boss of world 3.
#include "Story.as"

void main()
{
    BossScene(3, "Ombrisk", "ombrisk", "yarrset", rect(0, 0, 128, 128),
              "Yarrik crouches on the highest crag.",
              "Loose stones tumble as Nelet climbs towards him.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
