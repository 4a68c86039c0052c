#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file the trash took: where it went and where it came from.
struct CTrashedFile
{
    std::string m_strTrash; // the trash folder, holding files/ and info/
    std::string m_strName;  // its entry name in files/ (info/NAME.trashinfo beside)
    std::string m_strPath;  // the original path
    int64_t m_nSize = 0;
    // The entry itself, so that another entry of the same name is never taken for it (an
    // inode number is soon given to a new file; the change time as it arrived is not).
    uint64_t m_nDevice = 0;
    uint64_t m_nInode = 0;
    int64_t m_nChanged = 0; // ns
};

// The files a run moved into the trash: while the object lives, every file the thread that
// made it moves into the trash is added here, whichever deletion path moved it. Objects on
// one thread nest; the innermost records.
class CTrashRecorder
{
public:
    CTrashRecorder();
    ~CTrashRecorder();
    CTrashRecorder(const CTrashRecorder&) = delete;
    CTrashRecorder& operator=(const CTrashRecorder&) = delete;

    const std::vector<CTrashedFile>& Files() const { return m_files; }
    // Called by the trash on the thread that moved the file.
    static void Add(CTrashedFile file);
    // The entry the last move into the trash on this thread made, as the innermost recorder
    // took it; nullptr without a recorder or before the first move.
    static const CTrashedFile* LastAdded();

private:
    CTrashRecorder* m_pOuter;
    std::vector<CTrashedFile> m_files;
};
