/*
 * Reads the realtime clock into TimeNs's nanoseconds, comparable with file times.
 */
#include "platform/wall_clock.h"

#include "platform/folder_listing.h"

#include <ctime>

int64_t WallClockNs()
{
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return TimeNs(now);
}
