// The staff roll after the final battle.
#include "Story.as"

void main()
{
    SetCaptionName("Staff Roll");
    ShowLine("Sorvin and Nelet - thank you for playing!");
}

// Called when the scene ends.
void exit()
{
}
