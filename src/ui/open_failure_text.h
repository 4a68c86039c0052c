#pragma once

#include <QString>
#include <string>

// Why the desktop could not open a file, in the texts of the shell's open failures: the
// file itself is tried for reading; when that works, no application answered for it, which
// unanswered says where given.
QString OpenFailureText(const std::string& strPath, const QString& unanswered = QString());
