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
    // The story-mode check of --stage lists the program folder, so it runs once the kit is in it.
    return kit::RunApplication(
        static_cast<int>(args.size()) - 1, args.data(), [] { return GameInit() && EnterLaunchStage(); }, GameMain);
}
