// The game program: the kit's application frame around the game's two hooks.

#include <cstdio>
#include <string>
#include <vector>

#include "kit/AppFrame.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/LaunchOptions.h"

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    LaunchOptions options;
    std::string error;
    if (!TakeLaunchOptions(args, options, error)) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "sornel", error.c_str());
        return 2;
    }
    ApplyLaunchOptions(options);
    args.push_back(nullptr);
    // The --stage map is found, and its story-mode check lists, in the program folder, so both
    // run once the kit is in it.
    kit::Application game;
    game.init = [] { return GameInit() && EnterLaunchStage(); };
    game.main = GameMain;
    game.checkOptions = CheckLaunchStage;
    game.optionsUsage = LaunchOptionsUsage;
    game.saveFolder = "savedata";
    return kit::RunApplication(static_cast<int>(args.size()) - 1, args.data(), game);
}
