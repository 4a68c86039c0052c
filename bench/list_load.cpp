// Writes a folder list of N records, or loads one into the document and shows its first
// rows in the main window (offscreen), printing the times and the peak memory; then times
// Find, Invert selection and Remove selected over the whole list.
//   list_load_bench write N FILE [lean]   (built from this file by src/app/sources.cmake)
//   list_load_bench load FILE
#include "ui/user_io.h"
#include "model/kv_archive.h"
#include "model/kv_doc.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/qt_user_io.h"
#include "silent_user_io.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace
{

long PeakKiB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Full records carry a comment, a last result and an exclude list; lean ones only a path.
int WriteList(int n, const char* path, bool bLean)
{
    CFolderList list;
    const CKVDateTime now = CKVDateTime::Now();
    for (int i = 0; i < n; ++i) {
        CFolderData r(now);
        r.SetPath("/home/user/projects/project_" + std::to_string(i) + "/build/tmp");
        if (bLean) {
            list.Add(std::move(r));
            continue;
        }
        if (i % 3 == 0)
            r.SetComment("nightly build output");
        if (i % 2 == 0) {
            r.SetLastClean(now);
            r.SetLastResult("Cleaned 12 files (4096 bytes)");
        }
        r.m_bExcludeCustom = i % 5 == 0;
        r.SetExcludeList("log;txt");
        list.Add(std::move(r));
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    CKVArchive ar(&file, CKVArchive::store);
    return list.Store(ar) ? 0 : 1;
}

int LoadAndShow(int argc, char** argv, const char* path)
{
    QApplication app(argc, argv);
    CSilentUserIO io;
    CUserIO::Set(&io);
    CKVDoc doc;
    CMainFrame frame(&doc);
    frame.resize(1000, 700);
    const long baseKiB = PeakKiB();

    QElapsedTimer t;
    t.start();
    if (!doc.OpenDocument(QString::fromLocal8Bit(path)).Opened())
        return 1;
    const qint64 loadMs = t.elapsed();
    const long loadedKiB = PeakKiB();
    frame.show();
    frame.repaint();
    QApplication::processEvents();
    const qint64 totalMs = t.elapsed();

    std::printf("records: %d\n", doc.GetFolderList().GetCount());
    std::printf("rows in view: %d, first row: %s\n", frame.GetView()->GetRowCount(),
                frame.GetView()->model()->index(0, 0).data().toString().toUtf8().constData());
    std::printf("load into document: %lld ms\n", static_cast<long long>(loadMs));
    std::printf("load and show first rows: %lld ms\n", static_cast<long long>(totalMs));
    std::printf("peak memory: %.1f MiB (window alone before loading: %.1f MiB, after loading the "
                "document: %.1f MiB)\n",
                PeakKiB() / 1024.0, baseKiB / 1024.0, loadedKiB / 1024.0);

    // The commands on the whole list: a search through every row, invert, remove all rows.
    CKVView* pView = frame.GetView();
    t.restart();
    pView->SelectRows({0});
    const bool bFound = pView->FindNext(QStringLiteral("/no/such/folder"), false, false, true);
    std::printf("find through every row (%s): %lld ms\n", bFound ? "found" : "not found",
                static_cast<long long>(t.elapsed()));
    pView->SelectRows({1, 2, 500000});
    t.restart();
    pView->OnInvertSelection();
    QApplication::processEvents();
    std::printf("invert selection: %lld ms (%d selected)\n", static_cast<long long>(t.elapsed()),
                pView->GetSelectedCount());
    t.restart();
    pView->OnRemoveSelected();
    QApplication::processEvents();
    std::printf("remove selected: %lld ms (%d rows left)\n", static_cast<long long>(t.elapsed()),
                pView->GetRowCount());
    CUserIO::Set(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0)
        return WriteList(std::atoi(argv[2]), argv[3], argc == 5 && std::strcmp(argv[4], "lean") == 0);
    if (argc == 3 && std::strcmp(argv[1], "load") == 0)
        return LoadAndShow(argc, argv, argv[2]);
    std::fprintf(stderr, "usage: list_load_bench write N FILE [lean] | load FILE\n");
    return 2;
}
