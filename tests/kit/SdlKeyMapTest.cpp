/*
 * Checks the table that turns SDL scancodes into DirectInput key codes. Each key in the list must
 * map to its DIK value (both Control keys are given as plain numbers), and scancodes outside the
 * table must give 0.
 */
#include "kit/KeyCodes.h"
#include "kit/SdlKeyMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlKeyMap, GameKeysMapToTheirDirectInputCodes) {
    const struct {
        SDL_Scancode scancode;
        int dik;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_Z, DIK_Z},       {SDL_SCANCODE_X, DIK_X},
        {SDL_SCANCODE_C, DIK_C},           {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
        {SDL_SCANCODE_UP, DIK_UP},         {SDL_SCANCODE_DOWN, DIK_DOWN}, {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT},   {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
        {SDL_SCANCODE_KP_2, DIK_NUMPAD2},  {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
        {SDL_SCANCODE_KP_6, DIK_NUMPAD6},  {SDL_SCANCODE_1, DIK_1},       {SDL_SCANCODE_4, DIK_4},
        {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_RCTRL, 157},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(kit::DirectInputCode(c.scancode), c.dik);
    }
    EXPECT_EQ(kit::DirectInputCode(SDL_SCANCODE_UNKNOWN), 0);
    // Both sides of the range are covered: -1 below it, and SDL_NUM_SCANCODES, one past the last
    // scancode, above it. Each gives 0 like an unknown key.
    EXPECT_EQ(kit::DirectInputCode(-1), 0);
    EXPECT_EQ(kit::DirectInputCode(SDL_NUM_SCANCODES), 0);
}

}  // namespace
