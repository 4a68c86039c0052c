#pragma once

#include <cstdint>

// The system's wall clock in nanoseconds since the epoch, the unit of the file times the
// listing gives, so a time read here and a file's change time compare directly.
int64_t WallClockNs();
