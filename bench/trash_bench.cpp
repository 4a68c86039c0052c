// Trashes files through the platform's trash: each path read from stdin (one a line), or
// with --walk TREE MASK every file of the tree whose name matches the mask, through the
// drive file search that deletes into the trash (folders opened from their parents, one
// trash cache for the run). Prints the count of files trashed and the microseconds a
// file to stdout; failures to stderr.
#include "platform/file_delete.h"
#include "search/search_folder_tree.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const bool bWalk = argc == 4 && std::strcmp(argv[1], "--walk") == 0;
    if (argc != 1 && !bWalk) {
        std::fprintf(stderr, "usage: %s < PATHS\n       %s --walk TREE MASK\n", argv[0], argv[0]);
        return 2;
    }
    std::vector<std::string> paths;
    if (!bWalk)
        for (std::string line; std::getline(std::cin, line);)
            paths.push_back(line);

    long long nFiles = 0;
    long long nDone = 0;
    const auto start = std::chrono::steady_clock::now();
    if (bWalk) {
        CSearchCounters counters;
        const std::atomic<int> nStop{0};
        SearchFolderTree(argv[2], {argv[3], false, true, true}, nStop, counters, nullptr);
        nFiles = counters.m_nFoundFiles;
        nDone = counters.m_nDeletedFiles;
    } else {
        for (const std::string& strPath : paths) {
            int nError = 0;
            ++nFiles;
            if (RemoveFile(strPath, true, nError))
                ++nDone;
            else
                std::fprintf(stderr, "not trashed: %s: %s\n", strPath.c_str(), std::strerror(nError));
        }
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld %.1f\n", nDone, nFiles ? us / double(nFiles) : 0.0);
    return nDone == nFiles ? 0 : 1;
}
