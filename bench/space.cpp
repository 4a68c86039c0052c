// The Space window over two years of daily runs of 1,000 folders (730,000 rows of the
// statistics), beside Analyze of 100,000 files. Prints the times of loading the statistics
// and drawing Over time, of drawing Now with every folder, and
//   ratio space/analyze100k: X.XX   (goal at most 1.00: Over time opens within an Analyze)
// Usage: space_bench WORK_FOLDER [FOLDERS DAYS]
#include "engine/clean_run.h"
#include "model/space_stats.h"
#include "ui/space/space_dlg.h"

#include <QApplication>
#include <QChartView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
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
        std::fprintf(stderr, "usage: %s WORK_FOLDER [FOLDERS DAYS]\n", argv[0]);
        return 2;
    }
    const std::string strWork = argv[1];
    const int nFolders = argc == 4 ? std::atoi(argv[2]) : 1000;
    const int nDays = argc == 4 ? std::atoi(argv[3]) : 730;

    // The statistics: one run a day, every folder a row, written as the runs append them.
    const std::string strStats = strWork + "/kv-space";
    {
        std::string strText;
        const int64_t nNow = QDateTime::currentSecsSinceEpoch();
        uint32_t nSeed = 1;
        for (int d = nDays - 1; d >= 0; --d) {
            CSpaceRunFreed run{nNow - int64_t(d) * 86400, "folder-event", true, "/home/user/lists/daily.kvl", {}};
            for (int f = 0; f < nFolders; ++f) {
                nSeed = nSeed * 1103515245 + 12345;
                run.m_folders.push_back({"/home/user/projects/p" + std::to_string(f) + "/build/tmp",
                                         int64_t(nSeed >> 28), int64_t(nSeed >> 12)});
            }
            strText += SpaceRunText(run);
        }
        const int fd = ::open(strStats.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, strText.data(), strText.size()) != ssize_t(strText.size()))
            return 1;
        ::close(fd);
        std::printf("statistics: %d runs, %lld rows, %.1f MiB\n", nDays, (long long)nDays * nFolders,
                    strText.size() / 1048576.0);
    }

    // Analyze of 100,000 files: 1,000 folders of 100.
    CCleanRunParams params;
    for (int d = 0; d < 1000; ++d) {
        const std::string strFolder = strWork + "/d" + std::to_string(d);
        ::mkdir(strFolder.c_str(), 0755);
        for (int f = 0; f < 100; ++f) {
            const std::string strFile = strFolder + "/file" + std::to_string(f) + (f % 3 ? ".tmp" : ".log");
            const int fd = ::open(strFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        CCleanRunItem item;
        item.m_nRow = d;
        item.m_record.SetPath(strFolder);
        params.m_items.push_back(item);
    }
    CStopFlag stop{0};
    CSpaceNow now;
    const double analyze = Seconds([&] { now = {}; RunSelected(params, stop, nullptr, nullptr, &now); }, 3);

    // Over time: the window opens on it, reads the statistics and draws the chart.
    const double overTime = Seconds([&] {
        CSpaceDlg dlg(nullptr, nullptr, strStats);
        dlg.findChild<QTabWidget*>()->setCurrentIndex(CSpaceDlg::tabOverTime);
        dlg.show();
        QCoreApplication::processEvents();
        dlg.TimeChart()->grab();
    }, 3);
    // Now, with every folder of the analyze.
    CSpaceDlg dlg(nullptr, nullptr, strStats);
    dlg.show();
    const double nowTab = Seconds([&] {
        dlg.ShowNow(now);
        QCoreApplication::processEvents();
        dlg.FolderChart()->grab();
        dlg.TypeChart()->grab();
    }, 3);

    std::printf("analyze of 100,000 files: %.3f s\n", analyze);
    std::printf("Over time opened and drawn: %.3f s\n", overTime);
    std::printf("Now drawn for %zu folders: %.3f s\n", now.m_folders.size(), nowTab);
    std::printf("ratio space/analyze100k: %.2f\n", overTime / analyze);
    return 0;
}
