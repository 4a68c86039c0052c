#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QStringList>

// A menu text as the menu shows it: each mnemonic mark "&" dropped, "&&" a plain "&".
inline QString VisibleText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The letters marked with "&" (a "&&" is none).
inline QString Mnemonics(const QString& text)
{
    QString marked;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            marked += text[i + 1].toLower();
        ++i;
    }
    return marked;
}

// What is wrong with a menu's keys: each command (and each submenu) has exactly one
// mnemonic, and no two share one. Empty when all is well.
inline QStringList MnemonicFaults(const QList<QAction*>& actions)
{
    QStringList faults;
    QString used;
    for (const QAction* p : actions) {
        if (p->isSeparator() || !p->isVisible())
            continue;
        const QString marked = Mnemonics(p->text());
        if (marked.size() != 1)
            faults.append(QStringLiteral("'%1' has %2 mnemonics").arg(p->text()).arg(marked.size()));
        else if (used.contains(marked))
            faults.append(QStringLiteral("'%1' takes Alt+%2 again").arg(p->text(), marked.toUpper()));
        used += marked;
    }
    return faults;
}
