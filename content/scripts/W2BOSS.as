// Before the boss of world 2.
#include "Story.as"

void main()
{
    BossScene(2, "In Front of the Ravelholm", "ravelholm.lag", "ravelholm", 422, "istrel.lag", "istrel",
              rect(20, 0, 40, 80),
              "Istrel waits at the gate, her clocks ticking.",
              "\"Time will not stop me,\" says Nelet.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
