#include "platform/system_error.h"

#include <cstring>

std::string SystemErrorText(int nError)
{
    char buf[256];
    // The GNU strerror_r may return a static text instead of filling buf.
    const char* psz = strerror_r(nError, buf, sizeof buf);
    return std::string(psz) + ".\n";
}
