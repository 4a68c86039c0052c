#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One argument of a launcher's Exec line, as it is written into the .desktop file: in
// double quotes by the Desktop Entry rules, then escaped for the file's string value.
// Empty when the argument holds a control character, which a launcher cannot carry.
QString QuoteExecArgument(const QString& arg);
// The program of a launcher's Exec line (its first argument, quoted or bare), as
// QuoteExecArgument wrote it; empty when the text has no Exec line.
QString ExecProgram(const QByteArray& launcherText);

// The fields of a launcher that starts a program with arguments.
struct CLauncherFields
{
    QString m_strProgram;
    QStringList m_args;
    QString m_strWorkFolder; // Path
    QString m_strIcon;       // an icon name or file
    QString m_strDescription; // Name and Comment
};

// The launcher's text; empty when a field holds a control character.
QByteArray LauncherText(const CLauncherFields& fields);
// Writes the launcher, executable by its owner as desktops want of a trusted launcher;
// false when it could not be written.
bool WriteLauncherFile(const QString& path, const CLauncherFields& fields);
