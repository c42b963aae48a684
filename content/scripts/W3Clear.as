// After the boss of world 3 is beaten.
#include "Story.as"

void main()
{
    ClearScene(3, "Ombrisk", "ombrisk.lag", "ombrisk", 362,
               "The crags are still, and the wind has changed.",
               "Far below, the marsh of Tessmire glitters.");
}
