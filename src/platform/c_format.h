#pragma once

#include <cstdint>
#include <string>

// printf into a string with the C locale's decimal point, whatever locale the program
// runs in, so "5.9 KB" never turns into "5,9 KB".
std::string FormatC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Turns a source text into the user's language (context, text); where none is given the
// text stays English, as the run log keeps it.
using CTextTranslator = std::string (*)(const char* pszContext, const char* pszText);
// The text through the translator, or as it stands without one.
std::string InLanguage(CTextTranslator pfnTranslate, const char* pszContext, const char* pszText);

// A size in kilobytes as every result text shows it: one decimal. With a translator (a
// window's text) in the user's number format ("5,9" in German), without one (the run log)
// with the C point.
std::string KilobytesText(int64_t nBytes, CTextTranslator pfnTranslate = nullptr);
