// Before the boss of world 5.
#include "Story.as"

void main()
{
    BossScene(5, "Wendmoor", "wendle.lag", "wendle", 402, "skivset.lag", "skivset",
              rect(0, 80, 80, 80),
              "Teskel rides the storm above the moor.",
              "Springs and needles stand between them.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
