/*
 * Turns the result of a readability check on the path into one of the shell's open-failure texts,
 * each translated under the OpenFailureText context.
 */
#include "ui/open_failure_text.h"

#include "platform/path_error.h"

#include <QCoreApplication>
#include <cerrno>

namespace
{
QString Text(const char* psz)
{
    return QCoreApplication::translate("OpenFailureText", psz);
}
} // namespace

QString OpenFailureText(const std::string& strPath, const QString& unanswered)
{
    switch (PathError(strPath, checkReadable)) {
    // Zero means the file could be read, so the failure lies with whatever should open it: the
    // caller's text if one was given, else the association message.
    case 0:
        return unanswered.isEmpty() ? Text("The file name association is incomplete or invalid.") : unanswered;
    case EACCES:
    case EPERM:
        return Text("The operating system denied access to the specified file.");
    case ENOMEM:
        return Text("There was not enough memory to complete the operation.");
    case EMFILE:
    case ENFILE:
        return Text("The operating system is out of memory or resources.");
    case ETXTBSY:
        return Text("A sharing violation occurred.");
    default:
        return Text("Unknown system error.");
    }
}
