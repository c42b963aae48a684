// Before the boss of world 1.
#include "Story.as"

void main()
{
    BossScene(1, "Kovvi guards the frozen pond of Quellwood.");
}
