// Times the commands that work through a whole folder list, in the real main window
// (offscreen): "Set clean options" over every row of a list of a million folders,
// "Refresh list" over 100,000 folders all present and over 100,000 of which half are gone
// (answered "Yes to All"), and "Analyzing selected" over 100,000 folders that are gone.
// The questions are answered through the seam at once; the refresh's time is its own.
//   list_commands_bench FOLDER   (an empty folder for the tree; built by list_commands.sh)
#include "model/kv_doc.h"
#include "ui/command_ids.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/qt_user_io.h"
#include "ui/options/set_options_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace
{

// The windows' seam with every question answered at once: "No" to the refresh's first
// question, "Yes to All" to the first folder it asks about, OK to the reports.
class CAnsweringUserIO : public CQtUserIO
{
public:
    Answer MessageBox(const QString&, const QString&, Icon, Buttons buttons) override
    {
        return buttons == btnYesNoCancel ? ansNo : ansOK;
    }
    Answer AskRefreshFolder(const QString&, const QString&) override { return ansYesToAll; }
};

void Print(const char* command, qint64 ns)
{
    std::printf("%s: %.2f s\n", command, double(ns) / 1e9);
    std::fflush(stdout);
}

// A new list in the window: the paths the function gives for 0..n-1.
template <class PathOf>
void FillList(CKVDoc& doc, int n, PathOf pathOf)
{
    doc.NewDocument();
    const CKVDateTime now = CKVDateTime::Now();
    std::vector<CFolderData> records;
    records.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        CFolderData r(now);
        r.SetPath(pathOf(i));
        records.push_back(std::move(r));
    }
    doc.AddRecords(std::move(records));
    doc.ShowCurrent(doc.GetCurrentIndex());
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: list_commands_bench FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    CAnsweringUserIO io;
    CUserIO::Set(&io);
    CKVDoc doc;
    CMainFrame frame(&doc);
    frame.resize(1000, 700);
    frame.show();
    CKVView* pView = frame.GetView();

    // 100,000 folders that exist, beside which the missing ones would lie.
    const std::string root = std::string(argv[1]) + "/tree/";
    ::mkdir(root.c_str(), 0700);
    const auto present = [&](int i) { return root + "d" + std::to_string(i); };
    const auto gone = [&](int i) { return root + "gone" + std::to_string(i); };
    for (int i = 0; i < 100000; ++i)
        ::mkdir(present(i).c_str(), 0700);

    QElapsedTimer t;
    FillList(doc, 1000000, [&](int i) { return "/home/user/projects/project_" + std::to_string(i) + "/build"; });
    pView->OnSelectAll();
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CSetOptionsDlg*>(QApplication::activeModalWidget());
        if (!pDlg)
            return;
        pDlg->findChild<QCheckBox*>("excludeNoExt")->click();
        t.start();
        pDlg->findChild<QPushButton*>("set")->click();
    });
    frame.GetAction(KVCmd::SetCleanOptions)->trigger();
    Print("Set clean options, 1,000,000 rows (goal 1 s)", t.nsecsElapsed());

    FillList(doc, 100000, present);
    t.start();
    frame.GetAction(KVCmd::RefreshList)->trigger();
    Print("Refresh list, 100,000 present (goal 1 s)", t.nsecsElapsed());

    FillList(doc, 100000, [&](int i) { return i % 2 ? gone(i) : present(i); });
    t.start();
    frame.GetAction(KVCmd::RefreshList)->trigger();
    const qint64 nsRefresh = t.nsecsElapsed();
    if (doc.GetFolderList().GetCount() != 50000)
        std::fprintf(stderr, "refresh left %d rows, not 50000\n", doc.GetFolderList().GetCount());
    Print("Refresh list, 100,000 half gone (goal 1 s)", nsRefresh);

    FillList(doc, 100000, gone);
    pView->OnSelectAll();
    CCleanCommands& run = pView->GetCleanCommands();
    QEventLoop loop;
    QObject::connect(&run, &CCleanCommands::RunFinished, &loop, &QEventLoop::quit);
    t.start();
    frame.GetAction(KVCmd::AnalyzeSelected)->trigger();
    loop.exec();
    Print("Analyzing selected, 100,000 missing (goal 2 s)", t.nsecsElapsed());
    if (pView->GetSelectedCount() != 0)
        std::fprintf(stderr, "analyze left %d rows selected\n", pView->GetSelectedCount());

    CUserIO::Set(nullptr);
    return 0;
}
