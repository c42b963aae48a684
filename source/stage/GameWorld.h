#pragma once
// The running stage: the player and every map object and enemy, in creation order.
//
// Each family has one owning list, walked in the same order by the draw loops and by update,
// collision, switch handling and teardown. Nothing leaves a list during play: a body that
// leaves the game is switched off through its state or `active` field. Walkers that may run
// while bodies are appended go by index.

#include <memory>
#include <type_traits>
#include <vector>

#include "source/stage/Enemy.h"
#include "source/stage/MapObject.h"
#include "source/stage/Player.h"

struct GameWorld {
    static inline std::unique_ptr<CPlayer> player;
    static inline std::vector<std::unique_ptr<CBase_Object>> objects;
    static inline std::vector<std::unique_ptr<CEnemyBASE>> enemies;
    // Counts changes to the object list, for what is filed by it (ObjectGrid).
    static inline unsigned objectsVersion = 0;

    // Appends a body and returns it.
    template <class T>
    static T& Add(std::unique_ptr<T> body) {
        T& added = *body;
        if constexpr (std::is_base_of_v<CBase_Object, T>) {
            objects.push_back(std::move(body));
            ++objectsVersion;
        } else {
            enemies.push_back(std::move(body));
        }
        return added;
    }

    // Deletes every map object and enemy (a restart or the end of the stage).
    static void ClearBodies() {
        objects.clear();
        enemies.clear();
        ++objectsVersion;
    }

    // Draw the map objects and enemies that show in the view (DrawLoops.cpp).
    static void DrawMapObjects();
    static void DrawEnemies();
};
