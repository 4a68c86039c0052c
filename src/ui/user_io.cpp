/*
 * Holds the process-wide CUserIO pointer behind Get and Set, and builds file URLs from raw path
 * bytes.
 */
#include "ui/user_io.h"

#include <cassert>

namespace
{
CUserIO* g_pUserIO = nullptr;
}

CUserIO& CUserIO::Get()
{
    assert(g_pUserIO && "no CUserIO installed");
    return *g_pUserIO;
}

void CUserIO::Set(CUserIO* pIO)
{
    g_pUserIO = pIO;
}

QByteArray CUserIO::FileUrl(std::string_view path)
{
    return "file://" + QByteArray(path.data(), qsizetype(path.size())).toPercentEncoding("/");
}
