/*
 * Always writes to standard error, and adds a parentless SDL box only when the kit is not
 * headless.
 */
#include "ErrorBox.h"

#include "KitHooks.h"

#include <SDL.h>

#include <cstdio>

namespace kit {

void ShowErrorBox(const std::string& utf8) {
    std::fprintf(stderr, "ERROR: %s\n", utf8.c_str());
    if (!IsHeadless()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ERROR", utf8.c_str(), nullptr);
}

}  // namespace kit
