// After the boss of world 6 is beaten.
#include "Story.as"

void main()
{
    ClearScene(6, "Lorvane", "tosyokan.lag", "tosyokan", 422,
               "The bridge is down and the halls are cooling.",
               "Only the shrine of Varnhold is left.");
}
