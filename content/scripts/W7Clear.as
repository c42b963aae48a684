// After the boss of world 7 is beaten.
#include "Story.as"

void main()
{
    ClearScene(7, "Varnhold Shrine", "jinja.lag", "jinja", 410,
               "The fairies scatter and the shrine doors open.",
               "A last stair leads up to the citadel.");
}
