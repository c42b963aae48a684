// After the boss of world 2 is beaten.
#include "Story.as"

void main()
{
    ClearScene(2, "The Ravelholm gate opens. Ombrisk lies beyond.");
}
