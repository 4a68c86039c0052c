#pragma once

#include <cstdint>

// How the program works for its whole run. The negative codes are parse results only.
enum StartMode : int32_t {
    modeUnknownParam = -2,
    modeWrongSet = -1,
    modeFull = 0,
    modeShort = 1,
    modeAutoFolder = 2,
    modeAutoFile = 3,
    modeNoEvent = 4,
};
