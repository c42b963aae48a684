#pragma once
// The scenery behind the stages and scenes: one simple, distinct landscape per world and boss,
// painted opaque at any size (drawn on a 1280 x 960 plan and scaled).

#include "tools/databuilder/Canvas.h"

namespace databuilder::scene {

enum class Landscape {
    Meadow,      // world 1: green hills and round trees under a blue sky
    Town,        // world 2: the town wall and roofs in the afternoon
    Crags,       // world 3: purple dusk over grey crags
    Marsh,       // world 4: a river through reeds
    Moor,        // world 5: pale moor with windmills
    Library,     // world 6: a hall of bookshelves
    Shrine,      // world 7: a red gate and lanterns at sunset
    Citadel,     // world 8: dark towers under a red moon
    Lake,        // boss maps: a lake below far mountains
    Storm,       // boss maps: a storm over bare trees
    Throne,      // the final battle: a hall of pillars in red light
    Night,       // any other number: a starry night
    Classroom,   // the lesson pages: a chalkboard wall
};

Canvas PaintLandscape(Landscape kind, int width, int height);

}  // namespace databuilder::scene
