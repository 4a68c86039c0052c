// The clean history under a large file: appends one run of one file (what every trashing
// event does at its end) or reads the whole history (what the Clean history window does).
// Usage: history_bench --append|--read HISTORY
#include "platform/history_file.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: history_bench --append|--read HISTORY\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--read") == 0) {
        size_t nSkipped = 0;
        const std::vector<CHistoryRun> runs = ReadHistory(argv[2], &nSkipped);
        std::printf("%zu runs, %zu lines skipped\n", runs.size(), nSkipped);
        return 0;
    }
    CHistoryRun run;
    run.m_strKind = kHistoryFileEvent;
    run.m_strSource = "/bench";
    run.m_files.push_back({"/bench/Trash", "a.tmp", "/bench/a.tmp", 1, 1, 1, 1});
    int nError = 0;
    return AppendHistoryRun(argv[2], run, nError) ? 0 : 1;
}
