// After the boss of world 1 is beaten.
#include "Story.as"

void main()
{
    ClearScene(1, "Quellwood", "BG.lag", "BG", 340,
               "The ice is quiet again, and the path runs on.",
               "Sorvin's footprints lead towards the Ravelholm.");
}
