// Before the boss of world 3.
#include "Story.as"

void main()
{
    BossScene(3, "Yarrik rules the shifting blocks of Ombrisk.");
}
