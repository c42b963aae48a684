// After the boss of world 3 is beaten.
#include "Story.as"

void main()
{
    ClearScene(3, "Ombrisk falls quiet. The marsh of Tessmire waits.");
}
