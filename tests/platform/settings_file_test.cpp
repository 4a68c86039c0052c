#include "engine/age_guard.h"
#include "platform/settings_file.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <QDir>

namespace
{
// What the first versions wrote: groups, the window's place as bytes, a list name beyond
// ASCII, and the age guard.
const std::string g_strOld = "[General]\nMainWindow\\Geometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3)\n\n"
                             "[Recent%20File%20List]\nFile1=/home/u/\\x44fc lists/a.kvl\nFile2=/srv/b.kvl\n\n"
                             "[Settings]\nKeepChangedHours=24\n";
} // namespace

// Without HOME (env -i, some cron setups) the settings lie in the home folder of the
// password database, never under "/.config", as the data folder does.
TEST(SettingsFile, HomeWithoutHomeVariableComesFromThePasswordDatabase)
{
    const struct passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    const std::string strExpected = std::string(pw->pw_dir) + "/.config/Quenstra/Kelvane.conf";
    const CScopedEnv config("XDG_CONFIG_HOME", nullptr);
    for (const char* pszHome : {static_cast<const char*>(nullptr), ""}) {
        const CScopedEnv home("HOME", pszHome);
        EXPECT_EQ(SettingsFilePath(), strExpected);
        EXPECT_EQ(OpenSettings().fileName().toStdString(), strExpected);
    }
    const CScopedEnv relative("XDG_CONFIG_HOME", "relative");
    const CScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/Quenstra/Kelvane.conf");
}

// The name holds no version; the old file's values are moved over once, every one of them
// as it was (a value the guard cannot take included), and the old file stays as it was.
TEST(SettingsFile, OldFilesValuesMovedOverOnce)
{
    const CTempSettings config;
    ASSERT_TRUE(WriteText(config.Old(), g_strOld + "Other=abc\n"));
    {
        const QSettings old(QString::fromStdString(config.Old()), QSettings::IniFormat);
        const QSettings settings = OpenSettings();
        EXPECT_EQ(settings.fileName().toStdString(), config.New());
        EXPECT_EQ(settings.allKeys(), old.allKeys());
        for (const QString& key : old.allKeys())
            EXPECT_EQ(settings.value(key), old.value(key)) << key.toStdString();
    }
    EXPECT_EQ(ReadText(config.Old()), g_strOld + "Other=abc\n");
    EXPECT_EQ(KeepHoursSetting().m_nHours, 24);
    // Once: what is set later is never overwritten by the old file's values.
    SetKeepHoursSetting(3);
    EXPECT_EQ(KeepHoursSetting().m_nHours, 3);
    EXPECT_EQ(OpenSettings().value("Recent File List/File2").toString(), QString("/srv/b.kvl"));
}

// A new file that is there already takes nothing from an old one.
TEST(SettingsFile, NewFileTakesNothingFromTheOld)
{
    const CTempSettings config;
    ASSERT_TRUE(WriteText(config.Old(), g_strOld));
    ASSERT_TRUE(WriteText(config.New(), "[Settings]\nKeepChangedHours=5\n"));
    EXPECT_EQ(KeepHoursSetting().m_nHours, 5);
    EXPECT_FALSE(OpenSettings().contains("Recent File List/File1"));
}

// An old file that cannot be read whole is not copied away: it stays the file read, so the
// guard sees the damage and refuses it.
TEST(SettingsFile, DamagedOldFileIsNotMovedOver)
{
    const CTempSettings config;
    ASSERT_TRUE(WriteText(config.Old(), "[Settings]\nKeepChangedHours=24\n\x01\xff[Sett\n=\n=="));
    EXPECT_EQ(OpenSettings().fileName().toStdString(), config.Old());
    EXPECT_FALSE(KeepHoursSetting().IsValid());
    EXPECT_TRUE(ReadText(config.New()).empty());
}
