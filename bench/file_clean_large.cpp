// "File Clean" with a very long found list (offscreen): how soon "Stop" ends a search
// that is pouring in rows, how long the window's event loop is ever kept from input
// meanwhile, and how long the found list takes to paint each step of a scroll from top to
// bottom.
//   file_clean_large_bench TREE FOLDERS FILES_PER_FOLDER   (makes TREE first when missing)
#include "file_clean_find.h"
#include "silent_user_io.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool MakeTree(const std::string& strRoot, int nFolders, int nFiles)
{
    if (::mkdir(strRoot.c_str(), 0755) != 0)
        return errno == EEXIST;
    for (int d = 0; d < nFolders; ++d) {
        const std::string strFolder = strRoot + "/folder" + std::to_string(d);
        if (::mkdir(strFolder.c_str(), 0755) != 0)
            return false;
        for (int f = 0; f < nFiles; ++f) {
            const int fd = ::open((strFolder + "/file" + std::to_string(f) + ".tmp").c_str(),
                                  O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
    }
    return true;
}

struct CFigures
{
    std::vector<double> v;
    void Add(double d) { v.push_back(d); }
    double Quantile(double q)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    }
    double Max() { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: file_clean_large_bench TREE FOLDERS FILES_PER_FOLDER\n");
        return 2;
    }
    const std::string strTree = argv[1];
    const int nFolders = std::atoi(argv[2]);
    const int nFiles = std::atoi(argv[3]);
    if (!MakeTree(strTree, nFolders, nFiles)) {
        std::perror(strTree.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    CSilentUserIO io;
    CUserIO::Set(&io);

    CFileCleanDlg dlg({{strTree, strTree, driveFixed}}, false);
    PrepareFind(dlg, QStringLiteral("*.tmp"));
    auto* pFind = dlg.findChild<QPushButton*>("find");
    auto* pStop = dlg.findChild<QPushButton*>("stop");
    auto* pClear = dlg.findChild<QPushButton*>("clearFind");
    auto* pFound = dlg.findChild<QTreeView*>("found");
    const int nAll = nFolders * nFiles;

    // One search; with nStopAt > 0 "Stop" is clicked once the list holds that many rows.
    // A 5 ms heartbeat shows how long input would have waited at the worst.
    const auto run = [&](int nStopAt) {
        if (pFound->model()->rowCount() > 0)
            pClear->click();
        CFigures late;
        QElapsedTimer beat, stop, whole;
        double fStopMs = -1;
        int nRowsAtStop = 0;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            late.Add(std::max(0.0, Ms(beat) - 5));
            beat.start();
            if (nStopAt > 0 && !stop.isValid() && pFound->model()->rowCount() >= nStopAt) {
                nRowsAtStop = pFound->model()->rowCount();
                stop.start();
                pStop->click();
            }
        });
        QEventLoop loop;
        QObject::connect(&dlg, &CFileCleanDlg::WorkerEnded, &loop, [&] {
            if (stop.isValid())
                fStopMs = Ms(stop);
            loop.quit();
        });
        whole.start();
        beat.start();
        heartbeat.start();
        pFind->click();
        if (dlg.IsBusy())
            loop.exec();
        heartbeat.stop();
        const double fWhole = Ms(whole);
        if (nStopAt > 0 && fStopMs < 0)
            std::printf("stop not clicked: the search ended before %d rows were listed\n", nStopAt);
        else if (nStopAt > 0)
            std::printf("stop at %d rows: worker ended and dialog idle %.1f ms after the click; %d rows listed\n",
                        nRowsAtStop, fStopMs, pFound->model()->rowCount());
        else
            std::printf("find of %d files: %.0f ms, %d rows listed\n", nAll, fWhole, pFound->model()->rowCount());
        std::printf("  event loop kept from input: max %.1f ms, 99th percentile %.1f ms, over %zu beats\n",
                    late.Max(), late.Quantile(0.99), late.v.size());
    };
    run(0);
    run(nAll / 2);
    run(0);

    // Scrolling: page by page through the first 20,000 rows, then the thumb dragged from
    // top to bottom in 1,000 steps; each step painted at once.
    pFound->setFocus();
    QScrollBar* pBar = pFound->verticalScrollBar();
    const auto paintSteps = [&](const char* what, const std::vector<int>& values) {
        CFigures frames;
        QElapsedTimer all;
        all.start();
        for (int nValue : values) {
            QElapsedTimer t;
            t.start();
            pBar->setValue(nValue);
            pFound->viewport()->repaint();
            frames.Add(Ms(t));
        }
        std::printf("%s: %zu steps in %.0f ms; per step median %.2f ms, 99th percentile %.2f ms, max %.2f ms\n",
                    what, values.size(), Ms(all), frames.Quantile(0.5), frames.Quantile(0.99), frames.Max());
    };
    std::vector<int> pages, thumb;
    for (int v = 0; v <= std::min(pBar->maximum(), 20000); v += std::max(1, pBar->pageStep()))
        pages.push_back(v);
    for (int i = 0; i <= 1000; ++i)
        thumb.push_back(int(qint64(pBar->maximum()) * i / 1000));
    std::printf("found list: %d rows, %d visible at once\n", pFound->model()->rowCount(), pBar->pageStep());
    paintSteps("page down", pages);
    paintSteps("thumb drag top to bottom", thumb);
    CUserIO::Set(nullptr);
    return 0;
}
