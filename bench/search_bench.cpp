// Runs the drive file search over a folder tree, counting only, and makes the trees the
// comparison scripts use.
//
//   search_bench [--delete] [--no-match-case] [--read-ahead] TREE MASK
//
// --read-ahead reads ahead from the start, also on a warm cache.
//   search_bench --make-tree TREE FOLDERS FILES [SEED]

#include "search/search_folder_tree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
class CCountingSink : public CWorkerSink<CSearchEvent>
{
public:
    void Post(CSearchEvent event) override
    {
        m_nFolders += std::holds_alternative<CSearchEntering>(event);
        m_nFailed += std::holds_alternative<CSearchListingFailed>(event);
    }

    long m_nFolders = 0;
    long m_nFailed = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: search_bench [--delete] [--no-match-case] [--read-ahead] TREE MASK\n"
                         "       search_bench --make-tree TREE FOLDERS FILES [SEED]\n");
    return 2;
}

// Folders hang under random earlier ones, often under one of the last few, so depths vary
// (up to about twenty levels); files get names of varied length, several extensions (one
// in twenty is .tmp, a few .tmp.bak) and sizes up to 64 KiB (sparse, so making them is
// quick). No .TMP: the match-case test takes such names by their letters, find does not.
int MakeTree(const std::string& strRoot, long nFolders, long nFiles, unsigned nSeed)
{
    std::mt19937 rng(nSeed);
    auto pick = [&](long n) { return long(rng() % std::max(1L, n)); };
    static const char* const s_ext[] = {".txt", ".c", ".h", ".o", ".log", ".dat", ".json",
                                        ".png", ".cpp", ".md", "", ".bak"};
    static const char s_chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    auto name = [&](int nMin, int nMax) {
        std::string s;
        const int n = nMin + int(rng() % unsigned(nMax - nMin + 1));
        for (int i = 0; i < n; ++i)
            s += s_chars[rng() % (sizeof s_chars - 1)];
        return s;
    };

    if (::mkdir(strRoot.c_str(), 0755) != 0) {
        std::perror(strRoot.c_str());
        return 1;
    }
    std::vector<std::string> folders = {strRoot};
    std::vector<int> depths = {0};
    for (long i = 0; i < nFolders; ++i) {
        long nParent = (rng() % 3 == 0) ? long(folders.size()) - 1 - pick(std::min<long>(10, long(folders.size())))
                                        : pick(long(folders.size()));
        if (depths[size_t(nParent)] >= 20)
            nParent = 0;
        const std::string strPath = folders[size_t(nParent)] + "/" + name(3, 14) + std::to_string(i);
        if (::mkdir(strPath.c_str(), 0755) != 0) {
            std::perror(strPath.c_str());
            return 1;
        }
        folders.push_back(strPath);
        depths.push_back(depths[size_t(nParent)] + 1);
    }
    for (long i = 0; i < nFiles; ++i) {
        const unsigned r = rng() % 100;
        const char* pszExt = r < 5 ? ".tmp" : (r == 5 ? ".tmp.bak" : s_ext[rng() % (sizeof s_ext / sizeof *s_ext)]);
        const std::string strPath =
            folders[size_t(pick(long(folders.size())))] + "/" + name(2, 24) + std::to_string(i) + pszExt;
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::ftruncate(fd, off_t(rng() % 65536)) != 0) {
            std::perror(strPath.c_str());
            return 1;
        }
        ::close(fd);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--make-tree") == 0)
        return MakeTree(argv[2], std::atol(argv[3]), std::atol(argv[4]),
                        argc > 5 ? unsigned(std::atol(argv[5])) : 1u);
    bool bDelete = false;
    bool bNoMatchCase = false;
    bool bReadAhead = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (std::strcmp(argv[i], "--delete") == 0)
            bDelete = true;
        else if (std::strcmp(argv[i], "--no-match-case") == 0)
            bNoMatchCase = true;
        else if (std::strcmp(argv[i], "--read-ahead") == 0)
            bReadAhead = true;
        else
            return Usage();
    }
    if (argc - i != 2)
        return Usage();
    CCountingSink sink;
    CSearchCounters counters;
    std::atomic<int> nStop{0};
    SearchFolderTree(argv[i], {argv[i + 1], bNoMatchCase, bDelete, false, bReadAhead}, nStop, counters, &sink);
    std::printf("folders %ld failed %ld found %lld bytes %lld deleted %lld\n", sink.m_nFolders,
                sink.m_nFailed, static_cast<long long>(counters.m_nFoundFiles),
                static_cast<long long>(counters.m_nFoundBytes),
                static_cast<long long>(counters.m_nDeletedFiles));
    return 0;
}
