#pragma once

#include <QDateTime>
#include <cstdint>

// A date and time as the folder-list file keeps it: an OLE Automation day number
// (days since midnight of 30 December 1899, the time of day as the fraction) and a status.
struct CKVDateTime
{
    enum Status : int32_t { valid = 0, invalid = 1, null = 2 };

    double m_dt = 0.0;
    int32_t m_status = null;

    // The current local time in whole seconds.
    static CKVDateTime Now();
    static CKVDateTime FromQDateTime(const QDateTime& dt);
    // The wall-clock date and time (in a UTC QDateTime, free of the local zone's rules), or
    // an invalid QDateTime unless the value is valid and a day of the years 100 to 9999.
    QDateTime ToQDateTime() const;

    bool IsValid() const { return m_status == valid; }
    // "%d %B %Y     %H:%M:%S" with English month names, or "Unknown" for a date that is not
    // valid: the one date format of the windows.
    QString Format() const { return Format(ToQDateTime()); }
    static QString Format(const QDateTime& dt);
    bool operator==(const CKVDateTime&) const = default;
};
