#include "engine/age_guard.h"

#include "kv_version.h"
#include "platform/c_format.h"
#include "platform/folder_listing.h"

#include <QSettings>
#include <algorithm>
#include <ctime>

namespace
{
constexpr int64_t kNsPerHour = int64_t(3600) * 1000000000;
const char* const kKeepHoursKey = "Settings/KeepChangedHours";

QSettings ProgramSettings()
{
    return QSettings(QStringLiteral(KV_COMPANY_NAME), QStringLiteral(KV_APP_CAPTION));
}
} // namespace

CAgeGuard::CAgeGuard(int nHours, int64_t nNowNs)
    : m_nHours(std::clamp(nHours, 0, kMaxKeepHours)), m_nSinceNs(nNowNs - m_nHours * kNsPerHour)
{
}

CAgeGuard CAgeGuard::StartingNow(int nHours)
{
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return CAgeGuard(nHours, TimeNs(now));
}

bool CAgeGuard::Keeps(const CFileStat& stat) const
{
    return IsOn() && std::max(stat.m_nModifiedNs, stat.m_nStatusNs) > m_nSinceNs;
}

int KeepHoursSetting()
{
    return std::clamp(ProgramSettings().value(QLatin1String(kKeepHoursKey), 0).toInt(), 0, kMaxKeepHours);
}

void SetKeepHoursSetting(int nHours)
{
    ProgramSettings().setValue(QLatin1String(kKeepHoursKey), std::clamp(nHours, 0, kMaxKeepHours));
}

std::string KeptFilesNote(int64_t nKept, int nHours, CTextTranslator pfnTranslate)
{
    const char* pszNote = QT_TRANSLATE_NOOP("CCleanResultTexts", "%lld file(s) changed in the last %d hour(s) were kept.");
    return FormatC(InLanguage(pfnTranslate, "CCleanResultTexts", pszNote).c_str(), (long long)nKept, nHours);
}
