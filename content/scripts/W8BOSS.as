// Before the boss of world 8.
#include "Story.as"

void main()
{
    BossScene(8, "The Final Battle", "finalboss.lag", "finalboss", 420, "gorvyset.lag", "gorvyset",
              rect(240, 0, 80, 80),
              "Gorvy is back, stronger than ever.",
              "Sorvin calls out from behind the throne.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
