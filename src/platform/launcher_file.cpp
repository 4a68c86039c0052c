#include "platform/launcher_file.h"

#include "platform/safe_file.h"

#include <sys/stat.h>

#include <QFile>

QString QuoteExecArgument(const QString& arg)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
        // Inside the quotes " ` $ \ take a backslash; the string value then doubles every
        // backslash, so a literal backslash stands as four and a dollar as \\$.
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QLatin1String("\\\\");
        else if (c == u'\\')
            quoted += QLatin1String("\\\\\\");
        // A literal per cent sign is %% even inside quotes: launchers expand field codes
        // before they split the line.
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

QString ExecProgram(const QByteArray& launcherText)
{
    QString value;
    for (const QByteArray& line : launcherText.split('\n')) {
        if (line.startsWith("Exec=")) {
            value = QString::fromUtf8(line.mid(5));
            break;
        }
    }
    // The string value's escapes first, then the quoting of the argument.
    QString exec;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            exec += c == u's' ? QChar(u' ') : c == u't' ? QChar(u'\t') : c;
        } else {
            exec += value[i];
        }
    }
    QString program;
    const bool bQuoted = exec.startsWith(u'"');
    for (qsizetype i = bQuoted ? 1 : 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (bQuoted ? c == u'"' : c == u' ')
            break;
        if (bQuoted && c == u'\\' && i + 1 < exec.size())
            program += exec[++i];
        else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%')
            program += exec[++i];
        else
            program += c;
    }
    return program;
}

namespace
{
// A string value of the file: backslash and the line breaks escaped; false for other
// control characters.
bool EscapeValue(const QString& text, QString& out)
{
    out.clear();
    for (const QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        else
            out += c;
    }
    return true;
}
} // namespace

QByteArray LauncherText(const CLauncherFields& f)
{
    QString exec = QuoteExecArgument(f.m_strProgram);
    for (const QString& arg : f.m_args) {
        const QString quoted = QuoteExecArgument(arg);
        if (quoted.isEmpty() || exec.isEmpty())
            return {};
        exec += u' ' + quoted;
    }
    QString path, icon, description;
    if (exec.isEmpty() || !EscapeValue(f.m_strWorkFolder, path) || !EscapeValue(f.m_strIcon, icon) ||
        !EscapeValue(f.m_strDescription, description))
        return {};
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + description +
                   QStringLiteral("\nComment=") + description + QStringLiteral("\nExec=") + exec;
    if (!path.isEmpty())
        text += QStringLiteral("\nPath=") + path;
    if (!icon.isEmpty())
        text += QStringLiteral("\nIcon=") + icon;
    return (text + QStringLiteral("\nTerminal=false\n")).toUtf8();
}

bool WriteLauncherFile(const QString& path, const CLauncherFields& fields)
{
    const QByteArray bytes = LauncherText(fields);
    if (bytes.isEmpty())
        return false;
    // Written only where the link-owner rule allows, as every file the program writes.
    int nError = 0;
    return SaveFileWhole(QFile::encodeName(path).toStdString(), {bytes.constData(), size_t(bytes.size())}, false,
                         nError, S_IRUSR | S_IWUSR | S_IXUSR) == saveDone;
}
