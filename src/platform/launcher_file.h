#pragma once

#include <QString>

// One argument of a launcher's Exec line, as it is written into the .desktop file: in
// double quotes by the Desktop Entry rules, then escaped for the file's string value.
// Empty when the argument holds a control character, which a launcher cannot carry.
QString QuoteExecArgument(const QString& arg);
