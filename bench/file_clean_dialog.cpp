// Times "Find" of the File Clean dialog (offscreen, its found list and status lines
// working) beside the bare drive file search on the same tree, taking turns, and prints
// the medians and their ratio.
//   file_clean_dialog_bench TREE MASK [RUNS]
#include "search/search_folder_tree.h"
#include "file_clean_find.h"
#include "silent_user_io.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: file_clean_dialog_bench TREE MASK [RUNS]\n");
        return 2;
    }
    const std::string strTree = argv[1];
    const std::string strMask = argv[2];
    const int nRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QApplication app(argc, argv);
    CSilentUserIO io;
    CUserIO::Set(&io);

    CFileCleanDlg dlg({{strTree, strTree, driveFixed}}, false);
    PrepareFind(dlg, QString::fromStdString(strMask));
    auto* pFind = dlg.findChild<QPushButton*>("find");
    auto* pFound = dlg.findChild<QTreeView*>("found");

    std::vector<double> engine, dialog;
    long nEngineFound = 0;
    for (int i = 0; i < nRuns; ++i) {
        QElapsedTimer t;
        t.start();
        std::atomic<int> nStop{0};
        CSearchCounters counters;
        SearchFolderTree(strTree, {strMask, true, false, false}, nStop, counters, nullptr);
        engine.push_back(double(t.nsecsElapsed()) / 1e6);
        nEngineFound = long(counters.m_nFoundFiles);

        // An empty list: a second Find would ask about the previous result.
        if (pFound->model()->rowCount() > 0)
            dlg.findChild<QPushButton*>("clearFind")->click();
        QEventLoop loop;
        QObject::connect(&dlg, &CFileCleanDlg::WorkerEnded, &loop, &QEventLoop::quit);
        t.start();
        pFind->click();
        if (dlg.IsBusy())
            loop.exec();
        dialog.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("files found: engine %ld, dialog %d\n", nEngineFound, pFound->model()->rowCount());
    const double e = Median(engine), d = Median(dialog);
    std::printf("engine: %.2f ms  dialog: %.2f ms  (medians of %d runs)\n", e, d, nRuns);
    std::printf("ratio dialog/engine: %.2f\n", d / e);
    CUserIO::Set(nullptr);
    return 0;
}
