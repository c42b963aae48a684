// Before the boss of world 5.
#include "Story.as"

void main()
{
    BossScene(5, "Teskel charges across the moor of Wendmoor.");
}
