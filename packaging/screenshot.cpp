// Renders the main window with a sample folder list to a PNG, offscreen, so the picture
// of the software centre always shows the window as it is built.
#include "model/folder_list.h"
#include "model/kv_archive.h"
#include "model/kv_doc.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/qt_user_io.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The sample list, written as a user would have saved it.
bool WriteSampleList(const QString& path)
{
    struct Sample { const char* path; const char* comment; const char* result; int daysAgo; };
    const Sample samples[] = {
        {"/home/me/Downloads", "Installers and archives", "OK", 1},
        {"/home/me/projects/site/build", "Build output", "OK", 3},
        {"/home/me/.cache/thumbnails", "", "Not all files were removed.", 7},
        {"/tmp/me", "Temporary files", "OK", 0},
        {"/home/me/Documents/scans", "Keep *.pdf only", "", -1},
    };
    const QDateTime now(QDate(2026, 12, 13), QTime(3, 15));
    CFolderList list;
    for (const Sample& s : samples) {
        CFolderData r(CKVDateTime::FromQDateTime(now.addDays(-30)));
        r.SetPath(s.path);
        r.SetComment(s.comment);
        r.SetLastResult(s.result);
        if (s.daysAgo >= 0)
            r.SetLastClean(CKVDateTime::FromQDateTime(now.addDays(-s.daysAgo)));
        r.m_bExcludeProgram = 1;
        list.Add(std::move(r));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CKVArchive ar(&file, CKVArchive::store);
    return list.Store(ar);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: kelvane_screenshot output.png\n");
        return 2;
    }
    // Opening the list records it among the recent lists: keep that out of the user's settings.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CQtUserIO io;
    CUserIO::Set(&io);
    const QString list = dir.filePath(QStringLiteral("nightly.kvl"));
    CKVDoc doc;
    CMainFrame frame(&doc);
    if (!WriteSampleList(list) || !doc.OpenDocument(list).Opened())
        return 1;
    frame.GetView()->SelectRows({0, 1});
    frame.resize(900, 420);
    frame.show();
    QApplication::processEvents();
    const bool bSaved = frame.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    CUserIO::Set(nullptr);
    return bSaved ? 0 : 1;
}
