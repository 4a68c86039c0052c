#include "platform/settings_file.h"

#include "kv_version.h"
#include "platform/program_folder.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace
{
const char kSettingsName[] = KV_PRODUCT_NAME ".conf";
const char kOldSettingsName[] = "Kelvane v2.0.conf"; // the name up to version 2.0

std::string SettingsFolder()
{
    return ConfigHomeFolder() + "/" KV_COMPANY_NAME "/";
}

QString FileName(const std::string& strPath)
{
    return QFile::decodeName(QByteArray::fromStdString(strPath));
}

// Whether every line of the file is one a settings file holds: empty, a comment, a
// "[group]" or a "key=value". Qt's own reading says so only the first time a process reads
// an unchanged file (it keeps what it parsed), so a damaged file is checked here each time.
bool FileWhole(const std::string& strPath)
{
    constexpr int64_t kMaxBytes = 1 << 20; // far more than the program ever writes
    QFile file(FileName(strPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return false;
    const QByteArray text = file.read(kMaxBytes + 1);
    if (text.size() > kMaxBytes || file.error() != QFileDevice::NoError)
        return false;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') ? !trimmed.endsWith(']') : !trimmed.contains('='))
            return false;
    }
    return true;
}

bool Missing(const std::string& strPath)
{
    struct stat st;
    return ::lstat(strPath.c_str(), &st) != 0 && errno == ENOENT;
}

// Copies every value of the old file into the new one, which is missing; false when the
// old file cannot be read whole (its damage must stay in sight, not be copied away) or the
// new one could not be written whole.
bool MoveOldValues(const std::string& strOld, const std::string& strNew)
{
    const QSettings old(FileName(strOld), QSettings::IniFormat);
    const QStringList keys = old.allKeys();
    if (!SettingsReadWhole(old))
        return false;
    QSettings settings(FileName(strNew), QSettings::IniFormat);
    for (const QString& key : keys)
        settings.setValue(key, old.value(key));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
} // namespace

std::string SettingsFilePath()
{
    return SettingsFolder() + kSettingsName;
}

QSettings OpenSettings()
{
    const std::string strPath = SettingsFilePath();
    const std::string strOld = SettingsFolder() + kOldSettingsName;
    if (Missing(strPath) && !Missing(strOld) && !MoveOldValues(strOld, strPath)) {
        QFile::remove(FileName(strPath)); // a part of the values is no copy: the next start tries again
        return QSettings(FileName(strOld), QSettings::IniFormat);
    }
    return QSettings(FileName(strPath), QSettings::IniFormat);
}

bool SettingsReadWhole(const QSettings& settings)
{
    return settings.status() == QSettings::NoError && FileWhole(QFile::encodeName(settings.fileName()).toStdString());
}

bool SettingsMissing(const QSettings& settings)
{
    return Missing(QFile::encodeName(settings.fileName()).toStdString());
}
