/*
 * Defines the one shared mouse state that stage code reads.
 */
#include "source/stage/StageInput.h"

StageInput Input;
