// Before the boss of world 3.
#include "Story.as"

void main()
{
    BossScene(3, "Ombrisk", "ombrisk.lag", "ombrisk", 362, "yarrset.lag", "yarrset",
              rect(80, 0, 80, 80),
              "Yarrik crouches on the highest crag.",
              "Loose stones tumble as Nelet climbs towards him.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
