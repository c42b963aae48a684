// Before the boss of world 8.
#include "Story.as"

void main()
{
    BossScene(8, "The Final Battle", "finalboss", "gorvyset", rect(0, 0, 128, 128),
              "Gorvy is back, stronger than ever.",
              "Sorvin calls out from behind the throne.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
