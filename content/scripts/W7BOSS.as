// Before the boss of world 7.
#include "Story.as"

void main()
{
    BossScene(7, "Varnhold Shrine", "jinja.lag", "jinja", 410, "fennilset.lag", "fennilset",
              rect(0, 0, 80, 80),
              "Fennil guards the shrine with her fairies.",
              "\"Sorvin is inside. Let me pass.\"");
}

// Runs as the scene ends, finished or skipped.
void exit()
{
    StopBGM();
}
