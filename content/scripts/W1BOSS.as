// Before the boss of world 1.
#include "Story.as"

void main()
{
    BossScene(1, "Quellwood", "BG.lag", "BG", 340, "kovvi.lag", "kovvi",
              rect(0, 0, 80, 80),
              "Kovvi guards the frozen pond of Quellwood.",
              "Nelet grips her doll. \"Sorvin is past that pond.\"");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
