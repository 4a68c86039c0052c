// "Preview selected" beside "Analyzing selected" over the same folders: the preview's walk
// (the analyze that lists what it counts), then the time until its window shows the rows,
// and the time a page scroll takes in that window. Prints
//   ratio preview/analyze: X.XX   (goal at most 1.5)
//   rows shown after the walk: X.XX s   (goal under 1 s)
//   scroll one page: X.X ms
// Usage: preview_vs_analyze_bench WORK_FOLDER [FOLDERS FILES_PER_FOLDER]
#include "engine/clean_run.h"
#include "ui/preview/preview_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
double Seconds(const std::function<void()>& work, int nRounds)
{
    double best = 1e9;
    for (int i = 0; i < nRounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s WORK_FOLDER [FOLDERS FILES_PER_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::string strWork = argv[1];
    const int nFolders = argc == 4 ? std::atoi(argv[2]) : 1000;
    const int nFiles = argc == 4 ? std::atoi(argv[3]) : 100;
    CCleanRunParams params;
    for (int d = 0; d < nFolders; ++d) {
        const std::string strFolder = strWork + "/d" + std::to_string(d);
        ::mkdir(strFolder.c_str(), 0755);
        for (int f = 0; f < nFiles; ++f) {
            const std::string strFile = strFolder + "/file" + std::to_string(f) + (f % 3 ? ".tmp" : ".log");
            const int fd = ::open(strFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        CCleanRunItem item;
        item.m_nRow = d;
        item.m_record.SetPath(strFolder);
        params.m_items.push_back(std::move(item));
    }
    CStopFlag stop{0};
    CPreviewList list;
    // In turns, best of five each, so neither gets the warmer cache or the quieter moment.
    double analyze = 1e9;
    double preview = 1e9;
    for (int i = 0; i < 5; ++i) {
        analyze = std::min(analyze, Seconds([&] { RunSelected(params, stop); }, 1));
        list = {}; // as the window side does before the run starts
        preview = std::min(preview, Seconds([&] { RunSelected(params, stop, nullptr, &list); }, 1));
    }
    std::printf("files: %zu in %d folders\n", list.m_files.size(), nFolders);
    std::printf("analyze: %.3f s, preview: %.3f s\n", analyze, preview);
    std::printf("ratio preview/analyze: %.2f\n", preview / analyze);

    QTreeView view;
    view.resize(900, 560);
    view.show();
    CPreviewModel* pModel = nullptr;
    QElapsedTimer shown;
    shown.start();
    pModel = new CPreviewModel(std::move(list), &view);
    view.setUniformRowHeights(true);
    view.setModel(pModel);
    QApplication::processEvents();
    std::printf("rows shown after the walk: %.2f s\n", shown.nsecsElapsed() / 1e9);

    QScrollBar* pBar = view.verticalScrollBar();
    const int nPages = 200;
    QElapsedTimer scroll;
    scroll.start();
    for (int i = 0; i < nPages; ++i) {
        pBar->setValue(pBar->value() + pBar->pageStep());
        view.viewport()->repaint();
    }
    std::printf("scroll one page: %.1f ms\n", scroll.nsecsElapsed() / 1e6 / nPages);
    QElapsedTimer sorted;
    sorted.start();
    pModel->sort(CPreviewModel::colSize, Qt::DescendingOrder);
    std::printf("sort by size: %.2f s\n", sorted.nsecsElapsed() / 1e9);
    return 0;
}
