#pragma once
// The "sys" module: the frame task and the system glyph font at start-up, and each scene's
// task when the scene's run message is broadcast.

#include <cstdint>
#include <functional>
#include <memory>

#include "zql/schedule/Function.h"

class CFontSprite2D;

// The glyph font "font.lfd" with ".tga" sheets, shared by the stage select and the in-stage
// scene; null when absent.
extern CFontSprite2D* SystemGlyphFont;

std::int32_t SysModule(std::int32_t message);

// Makes the task of one scene; "sys" calls it on the scene's run message.
using SceneTaskFactory = std::function<std::unique_ptr<zql::schedule::CFunction>()>;

// Replaces the task that "sys" creates for a scene (tests run small scenes this way); an
// empty factory makes the scene create nothing.
void SetSceneTask(std::int32_t scene, SceneTaskFactory factory);
// The task maker of a scene, for a test to put back what it replaced; empty outside the range.
SceneTaskFactory GetSceneTask(std::int32_t scene);
