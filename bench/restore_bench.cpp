// The clean history's restore, measured: with --trash HISTORY it moves each path read from
// stdin (one a line) into the trash as one recorded run and prints the run's id; with
// --restore HISTORY ID it puts that run's files back and prints the count restored and the
// microseconds a file. Failures go to stderr.
#include "engine/run_record.h"
#include "platform/file_delete.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--trash") == 0) {
        CRunRecord record("bench", "stdin", argv[2]);
        for (std::string line; std::getline(std::cin, line);) {
            int nError = 0;
            if (!RemoveFile(line, true, nError))
                std::fprintf(stderr, "not trashed: %s: %s\n", line.c_str(), std::strerror(nError));
        }
        const std::string strId = record.Save();
        std::printf("%s\n", strId.c_str());
        return strId.empty() ? 1 : 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--restore") == 0) {
        const auto start = std::chrono::steady_clock::now();
        CHistoryRun run;
        if (!FindHistoryRun(argv[3], run, argv[2])) {
            std::fprintf(stderr, "no run %s in %s\n", argv[3], argv[2]);
            return 1;
        }
        const CRestoreReport report = RestoreRun(run, AllFiles(run), argv[2]);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::printf("%lld %.1f\n", (long long)report.m_nRestored, run.m_files.empty() ? 0.0 : us / double(run.m_files.size()));
        return report.m_nRestored == int64_t(run.m_files.size()) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s --trash HISTORY < PATHS\n       %s --restore HISTORY ID\n", argv[0], argv[0]);
    return 2;
}
