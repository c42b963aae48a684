// The game program: the kit's application frame around the game's two hooks.

#include "kit/AppFrame.h"
#include "source/schedule/GameMain.h"

int main(int argc, char** argv) { return kit::RunApplication(argc, argv, GameInit, GameMain); }
