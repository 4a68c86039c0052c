#include "app/file_type_registration.h"

#include "platform/launcher_file.h"
#include "ui/theme_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

void RegisterFileType(bool bInstalledProgram)
{
    // Per-user copies exist only for a program without a system-wide entry (a build tree or
    // an unpacked copy): the package's own entry must not be shadowed by a copy here, which
    // would outlive the package. A copy whose program is gone is replaced, or removed where
    // a system-wide entry now serves; so is a launcher this program wrote whose program
    // still exists.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return;
    // Every start of the window passes here, so the system's folders are searched and files
    // read only where the answer can change what is done.
    const auto hasSystemCopy = [&data](const QString& name) {
        const QStringList found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, name);
        return std::any_of(found.cbegin(), found.cend(), [&data](const QString& path) {
            return !path.startsWith(data + u'/');
        });
    };
    const auto readFile = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    };

    const QString launcherName = QStringLiteral("applications/com.quenstra.Kelvane.desktop");
    const QString launcher = data + u'/' + launcherName;
    // The launchers this program writes carry this line, so it never removes one it did not
    // write (one the user made or edited).
    const QByteArray mark = "X-Kelvane-Per-User-Copy=true\n";
    bool bCopyLives = false;
    bool bLauncherChanged = false;
    if (QFileInfo::exists(launcher)) {
        // A bare program name (a launcher the user edited) is looked up in PATH.
        const QByteArray text = readFile(launcher);
        const QString copyProgram = ExecProgram(text);
        bCopyLives = copyProgram.contains(u'/') ? QFileInfo(copyProgram).isExecutable()
                                                : !QStandardPaths::findExecutable(copyProgram).isEmpty();
        // A copy written by a build tree shadows the installed package's launcher (the same
        // id) for as long as that tree exists: the system's own serves now.
        if (bCopyLives && text.contains("\n" + mark) && hasSystemCopy(launcherName))
            bCopyLives = false;
        if (!bCopyLives)
            bLauncherChanged = QFile::remove(launcher);
    }
    // The launcher names this program by its full path. Whether copies are written at all is
    // asked only when one is missing, the system's folders last.
    QString exec;
    std::optional<bool> bWrite;
    const auto mayWrite = [&] {
        if (!bWrite) {
            exec = QuoteExecArgument(QCoreApplication::applicationFilePath());
            bWrite = !bInstalledProgram && !exec.isEmpty() && !hasSystemCopy(launcherName);
        }
        return *bWrite;
    };
    if (!bCopyLives && mayWrite()) {
        QByteArray desktop = readFile(QStringLiteral(":/com.quenstra.Kelvane.desktop"));
        desktop.replace("Exec=kelvane %f", "Exec=" + exec.toUtf8() + " %f");
        if (!desktop.endsWith('\n'))
            desktop += '\n';
        bLauncherChanged |= writeFile(launcher, desktop + mark);
    }
    // The desktop finds a launcher's file types through the folder's cache: without it the
    // per-user copy would hide the type's program instead of offering it.
    if (bLauncherChanged)
        QProcess::startDetached(QStringLiteral("update-desktop-database"), {data + QStringLiteral("/applications")});
    // The icons (the program's and those of the launchers "Create shortcut" writes) and the
    // file type go with the launcher: written where missing, and an unchanged copy of them
    // removed where the system has its own.
    QList<std::pair<QString, QString>> files; // the per-user copy's name, its resource
    const auto addIcon = [&files](const COwnIcon& icon) {
        files.append({QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(icon.m_pszName)),
                      QLatin1String(icon.m_pszOwn)});
    };
    addIcon(kProgramIcon);
    for (const COwnIcon& icon : kEventIcons)
        addIcon(icon);
    files.append({QStringLiteral("mime/packages/kelvane-kvl.xml"), QStringLiteral(":/kelvane-kvl.xml")});
    bool bMimeChanged = false;
    for (const auto& [name, resource] : std::as_const(files)) {
        const QString path = data + u'/' + name;
        bool bChanged = false;
        if (QFileInfo::exists(path)) {
            bChanged = hasSystemCopy(name) && readFile(path) == readFile(resource) && QFile::remove(path);
        } else if (mayWrite() && !hasSystemCopy(name)) {
            bChanged = writeFile(path, readFile(resource));
        }
        bMimeChanged |= bChanged && name.startsWith(QLatin1String("mime/"));
    }
    if (bMimeChanged)
        QProcess::startDetached(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
}
