#pragma once
// The two hooks the application frame calls: start-up before the window exists, and the
// main hook that runs the game once it does.

// The game's title, as every caption shows it.
inline constexpr char kGameTitle[] = "Sorvin and Nelet V1.11b";

bool GameInit();
void GameMain();
