#pragma once

#include <clocale>
#include <cstdio>
#include <string>

// The locale that writes a decimal comma, made by scripts/install-deps.sh.
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";

// Sets the process locale (all categories) for the life of the object, as a user's
// environment would; the old one comes back afterwards.
class CScopedLocale
{
public:
    explicit CScopedLocale(const char* pszName) : m_strOld(std::setlocale(LC_ALL, nullptr))
    {
        m_bSet = std::setlocale(LC_ALL, pszName) != nullptr;
    }
    ~CScopedLocale() { std::setlocale(LC_ALL, m_strOld.c_str()); }
    bool IsSet() const { return m_bSet; }

    // How printf writes 5.9 under the locale now set: "5,9" where it writes a comma.
    static std::string FivePointNine()
    {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%.1f", 5.9);
        return sz;
    }

private:
    std::string m_strOld;
    bool m_bSet = false;
};
