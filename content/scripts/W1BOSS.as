// Before the boss of world 1.
#include "Story.as"

void main()
{
    BossScene(1, "Quellwood", "BG", "kovvi", rect(0, 0, 128, 128),
              "Kovvi guards the frozen pond of Quellwood.",
              "Nelet grips her doll. \"Sorvin is past that pond.\"");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
