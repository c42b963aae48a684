// Before the boss of world 7.
#include "Story.as"

void main()
{
    BossScene(7, "Fennil casts charms in the Varnhold Shrine.");
}
