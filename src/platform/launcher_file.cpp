#include "platform/launcher_file.h"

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
