// Makes the trees of the event benchmarks (events_vs_find.sh): FOLDERS folders of FILES
// files each (name fN.tmp, 100 bytes), spread over groups of a thousand, the folder list
// (.kvl) holding every folder, and the same folders NUL-separated for xargs -0.
//
//   event_tree_bench ROOT FOLDERS FILES LIST.kvl FOLDERS.txt
#include "model/folder_list.h"
#include "model/kv_archive.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s ROOT FOLDERS FILES LIST.kvl FOLDERS.txt\n", argv[0]);
        return 2;
    }
    const std::string strRoot = argv[1];
    const long nFolders = std::atol(argv[2]);
    const long nFiles = std::atol(argv[3]);
    std::FILE* pFolders = std::fopen(argv[5], "wb");
    if (!pFolders || ::mkdir(strRoot.c_str(), 0755) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    static const char kData[100] = {};
    CFolderList list;
    const CKVDateTime now = CKVDateTime::Now();
    for (long i = 0; i < nFolders; ++i) {
        const std::string strGroup = strRoot + "/g" + std::to_string(i / 1000);
        if (i % 1000 == 0)
            ::mkdir(strGroup.c_str(), 0755);
        const std::string strFolder = strGroup + "/d" + std::to_string(i);
        if (::mkdir(strFolder.c_str(), 0755) != 0) {
            std::perror(strFolder.c_str());
            return 1;
        }
        for (long n = 0; n < nFiles; ++n) {
            const std::string strFile = strFolder + "/f" + std::to_string(n) + ".tmp";
            const int fd = ::open(strFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, kData, sizeof kData) != ssize_t(sizeof kData)) {
                std::perror(strFile.c_str());
                return 1;
            }
            ::close(fd);
        }
        std::fwrite(strFolder.c_str(), 1, strFolder.size() + 1, pFolders);
        CFolderData record(now);
        record.SetPath(strFolder);
        list.Add(std::move(record));
    }
    std::fclose(pFolders);
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    CKVArchive ar(&file, CKVArchive::store);
    return list.Store(ar) ? 0 : 1;
}
