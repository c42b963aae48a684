// Before the boss of world 4.
#include "Story.as"

void main()
{
    BossScene(4, "Tessmire", "kawa.lag", "kawa", 300, "nuroset.lag", "nuroset",
              rect(0, 0, 80, 80),
              "Brisqa stirs the poison mists of Tessmire.",
              "Nelet flips the last switch and steps forward.");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
