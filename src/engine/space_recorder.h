#pragma once

#include "model/space_stats.h"

#include <cstdint>
#include <string>
#include <unordered_map>

// What a run that deletes frees, per folder, for the space statistics: while the object
// lives, every deleting run on the thread that made it adds what each folder gave (the
// list's clean per record, the preview's clean per folder, File Clean per root, "Delete
// file" per file's folder). Objects on one thread nest; the innermost records. Analyze and
// dry runs add nothing, so their record stays empty.
class CSpaceRecorder
{
public:
    CSpaceRecorder();
    ~CSpaceRecorder();
    CSpaceRecorder(const CSpaceRecorder&) = delete;
    CSpaceRecorder& operator=(const CSpaceRecorder&) = delete;

    // True once a deleting run added a folder (even one that freed nothing).
    bool Deleted() const { return !m_freed.empty(); }
    // The folders in the order first added, into the trash or not.
    const std::vector<CSpaceFreed>& Freed() const { return m_freed; }
    bool Recycled() const { return m_bRecycle; }
    // Called by the deleting runs on their thread.
    static void Add(const std::string& strFolder, int64_t nFiles, int64_t nBytes, bool bRecycle);

private:
    CSpaceRecorder* m_pOuter;
    std::vector<CSpaceFreed> m_freed;
    std::unordered_map<std::string, size_t> m_index;
    bool m_bRecycle = false;
};
