// Trashes files through the platform's trash, as a clean or a search does: each path read
// from stdin (one a line), or with --deep ROOT LEVELS the file "f" of every level of the
// chain ROOT/d/d/..., each folder opened from its parent as the tree walk does. Prints the
// count of files trashed and the microseconds a file to stdout; failures to stderr.
#include "platform/file_delete.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
int Fail(const std::string& strPath, int nError)
{
    std::fprintf(stderr, "not trashed: %s: %s\n", strPath.c_str(), std::strerror(nError));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const bool bDeep = argc == 4 && std::strcmp(argv[1], "--deep") == 0;
    if (argc != 1 && !bDeep) {
        std::fprintf(stderr, "usage: %s < PATHS\n       %s --deep ROOT LEVELS\n", argv[0], argv[0]);
        return 2;
    }
    std::vector<std::string> paths;
    if (!bDeep)
        for (std::string line; std::getline(std::cin, line);)
            paths.push_back(line);

    int nDone = 0;
    int nFiles = 0;
    const auto start = std::chrono::steady_clock::now();
    if (bDeep) {
        std::string strPath = argv[2];
        int fd = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0, nLevels = std::atoi(argv[3]); i < nLevels && fd >= 0; ++i) {
            const int nParent = fd;
            fd = ::openat(nParent, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(nParent);
            strPath += "/d";
            int nError = 0;
            ++nFiles;
            nDone += fd >= 0 && RemoveFileAt(fd, "f", strPath + "/f", true, nError) ? 1 : Fail(strPath + "/f", nError);
        }
        if (fd >= 0)
            ::close(fd);
    } else {
        for (const std::string& strPath : paths) {
            int nError = 0;
            ++nFiles;
            nDone += RemoveFile(strPath, true, nError) ? 1 : Fail(strPath, nError);
        }
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d %.1f\n", nDone, nFiles ? us / nFiles : 0.0);
    return nDone == nFiles ? 0 : 1;
}
