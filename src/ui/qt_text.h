#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

// A record's text (its bytes, UTF-8 in practice) as a window shows it.
inline QString ToQ(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A window's text as the bytes a record keeps.
inline std::string FromQ(const QString& s)
{
    return s.toUtf8().toStdString();
}

// A text the engine builds, in the window's language (the engine's CTextTranslator).
inline std::string InWindowLanguage(const char* pszContext, const char* pszText)
{
    return QCoreApplication::translate(pszContext, pszText).toStdString();
}
