#pragma once

#include <cstdint>
#include <string_view>

struct CTrashedFile;

// What a run did with one file its rules took (or would take): the unattended events hand
// each to their report as it happens, so a run over a million files never holds them all.
enum FileOutcome {
    fileDeleted,     // deleted for good
    fileTrashed,     // moved into the trash (m_pTrashed names its entry)
    fileWouldDelete, // a run that deletes nothing: a real run would take it
    fileKept,        // taken by its name, kept by the age guard
    fileNotRemoved,  // taken, and could not be removed (m_nError)
};

struct CFileOutcome
{
    std::string_view m_strPath; // full path
    int64_t m_nSize = 0;
    int64_t m_nModifiedNs = 0;
    bool m_bStat = false; // the size and time could be read (false: out of reach)
    FileOutcome m_nOutcome = fileDeleted;
    int m_nError = 0;
    const CTrashedFile* m_pTrashed = nullptr; // the entry the trash made
};

// Told of every file in the order the run meets them, on the run's thread; a clean for good
// that deletes on two threads calls it from both, one call at a time.
class CFileObserver
{
public:
    virtual ~CFileObserver() = default;
    virtual void File(const CFileOutcome& file) = 0;
};
