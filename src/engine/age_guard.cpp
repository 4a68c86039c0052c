#include "engine/age_guard.h"

#include "platform/c_format.h"
#include "platform/folder_listing.h"
#include "platform/owner_rule.h"
#include "platform/settings_file.h"
#include "platform/wall_clock.h"

#include <QSettings>
#include <algorithm>

namespace
{
constexpr int64_t kNsPerHour = int64_t(3600) * 1000000000;
const char* const kKeepHoursKey = "Settings/KeepChangedHours";

// Digits alone, at most kMaxKeepHours: no sign, point, unit, prefix or blank inside.
bool WholeHours(const QString& text, int& nHours)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    nHours = text.toInt();
    return nHours <= kMaxKeepHours;
}
} // namespace

CAgeGuard::CAgeGuard(int nHours, int64_t nNowNs)
    : m_nHours(std::clamp(nHours, 0, kMaxKeepHours)), m_nSinceNs(nNowNs - m_nHours * kNsPerHour)
{
}

CAgeGuard CAgeGuard::StartingNow(int nHours)
{
    return CAgeGuard(nHours, WallClockNs());
}

bool CAgeGuard::Keeps(const CFileStat& stat) const
{
    return IsOn() && std::max(stat.m_nModifiedNs, stat.m_nStatusNs) > m_nSinceNs;
}

CKeepHoursSetting KeepHoursSetting()
{
    CKeepHoursSetting setting;
    const QSettings settings = OpenSettings();
    const std::string strFile = settings.fileName().toStdString();
    if (SettingsMissing(settings))
        return setting; // no file: off
    // A file another user could replace could turn the guard off under a root timer.
    if (const COwnerFault fault = CheckFileOwnerRule(strFile)) {
        setting.m_strFault = "The settings file " + strFile + " is refused: another user could replace it (" +
                             fault.Text() + ")";
        return setting;
    }
    // The file is read at the first look at a value.
    const QVariant value = settings.value(QLatin1String(kKeepHoursKey));
    if (!SettingsReadWhole(settings)) {
        setting.m_strFault = "The settings file " + strFile + " cannot be read whole";
        return setting;
    }
    if (!value.isValid())
        return setting; // no key: off
    // As read from the file a text; as this program just wrote it, a number.
    const bool bNumber = value.typeId() == QMetaType::Int && value.toInt() >= 0 && value.toInt() <= kMaxKeepHours;
    if (bNumber) {
        setting.m_nHours = value.toInt();
    } else if (value.typeId() != QMetaType::QString || !WholeHours(value.toString(), setting.m_nHours)) {
        setting.m_nHours = 0;
        setting.m_strFault = "The setting \"Keep files changed in the last N hours\" in " + strFile + " is not a whole "
                             "number from 0 to " + std::to_string(kMaxKeepHours) + ": \"" + value.toString().toStdString() + "\"";
    }
    return setting;
}

void SetKeepHoursSetting(int nHours)
{
    OpenSettings().setValue(QLatin1String(kKeepHoursKey), std::clamp(nHours, 0, kMaxKeepHours));
}

std::string KeptFilesNote(int64_t nKept, int nHours, CTextTranslator pfnTranslate)
{
    const char* pszNote = QT_TRANSLATE_NOOP("CCleanResultTexts", "%lld file(s) changed in the last %d hour(s) were kept.");
    return FormatC(InLanguage(pfnTranslate, "CCleanResultTexts", pszNote).c_str(), (long long)nKept, nHours);
}
