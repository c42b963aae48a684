// Before the boss of world 4.
#include "Story.as"

void main()
{
    BossScene(4, "Brisqa blocks the road through Tessmire.");
}
