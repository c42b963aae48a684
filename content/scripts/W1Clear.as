// After the boss of world 1 is beaten.
#include "Story.as"

void main()
{
    ClearScene(1, "Quellwood is behind her. On to the Ravelholm!");
}
