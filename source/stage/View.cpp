/*
 * Defines the one shared view that the scene and the stage objects read and write.
 */
#include "source/stage/View.h"

StageView View;
