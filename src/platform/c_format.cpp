/*
 * FormatC formats with printf into a string while the calling thread uses the C numeric locale.
 * KilobytesText uses it for untranslated text and QLocale for a window's text.
 */
#include "platform/c_format.h"

#include <QLocale>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

std::string FormatC(const char* fmt, ...)
{
    // uselocale affects only this thread, so other threads keep their locale. If newlocale fails,
    // the text is formatted in the current locale.
    const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const locale_t old = c ? uselocale(c) : LC_GLOBAL_LOCALE;
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the writing pass needs its own copy.
    // Passing size + 1 lets the terminator go into the spare byte std::string keeps. A negative n
    // gives an empty string.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    std::vsnprintf(s.data(), s.size() + 1, fmt, again);
    va_end(again);
    va_end(args);
    if (c) {
        uselocale(old);
        freelocale(c);
    }
    return s;
}

std::string InLanguage(CTextTranslator pfnTranslate, const char* pszContext, const char* pszText)
{
    return pfnTranslate ? pfnTranslate(pszContext, pszText) : std::string(pszText);
}

std::string KilobytesText(int64_t nBytes, CTextTranslator pfnTranslate)
{
    if (!pfnTranslate)
        return FormatC("%.1f", double(nBytes) / 1024);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 6042 bytes give 5.9 here: the default locale's separator, with no grouping.
    return locale.toString(double(nBytes) / 1024, 'f', 1).toStdString();
}
