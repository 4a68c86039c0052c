#pragma once

#include <QSettings>
#include <string>

// The program's settings file (the lists used last, the window's place, the age guard):
// $XDG_CONFIG_HOME/Quenstra/Kelvane.conf, by default in ~/.config, the home folder found as
// the data folder's is (from the password database where HOME is missing, never "/"). The
// name holds no version, so a new version keeps the settings; the values of the file the
// first versions kept ("Kelvane v2.0.conf" beside it) are moved over once.
std::string SettingsFilePath();
// The settings of the file above, the one place where it is opened (every reader and writer
// of the settings comes through here, so a check of the file belongs here): the old file's
// values are copied over first when the file is still missing. Where the old file cannot be
// read whole or the copy cannot be written, the old file is opened instead, so no value is
// lost and its damage stays in sight; the next start tries again.
QSettings OpenSettings();
// True when the opened settings' file was read whole: a regular file whose every line is
// one a settings file holds. False for a damaged or unreadable file, or a folder.
bool SettingsReadWhole(const QSettings& settings);
// True when nothing at all (no file, link or folder) is at the path of the opened settings.
bool SettingsMissing(const QSettings& settings);
