#pragma once

#include "model/folder_data.h"
#include "platform/safe_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CKVArchive;

// A run's result for one row, as the run saw the row when it started.
struct CFolderResult
{
    int m_nRow = 0;
    std::string m_strPath;
    bool m_bListed = false;  // false: the folder is gone or cannot be read
    std::string m_strResult; // a clean's result for the record, "" for an analyze
    CKVDateTime m_dtClean;
};

// What a folder's result did to the list.
enum FolderResultApplied {
    resultNotApplied, // the row holds another folder now, or the run was an analyze
    resultMissing,    // the folder is gone or cannot be read: its row is to be unselected
    resultRecorded,   // the record took the clean's result and date
};

// The ordered folder records of one list; position is file order and row order.
// The list owns its records: removing a record destroys it.
class CFolderList
{
public:
    int GetCount() const { return int(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // Pointers stay valid until the list is next changed.
    CFolderData* GetAt(int i) { return &m_records[size_t(i)]; }
    const CFolderData* GetAt(int i) const { return &m_records[size_t(i)]; }
    CFolderData& Add(CFolderData record);
    // Removes the records at these ascending indexes in one pass over the rest of the list.
    void RemoveRecords(std::span<const int> rows);
    // Applies a run's result to its record, only where the row still holds the same folder
    // (the list may have changed since the run started).
    FolderResultApplied ApplyResult(const CFolderResult& result, bool bClean);

    // The first record whose path equals the text exactly (case matters), or none.
    const CFolderData* FindByPath(std::string_view path) const;

    // Writes the whole list. False when the device refused a write.
    bool Store(CKVArchive& ar) const;
    // Appends the records read; *pOk becomes 0 when the data ended before the last record
    // was complete (the records read before it are kept). The caller sets *pOk to 1.
    void Load(CKVArchive& ar, int32_t* pOk);
    // Both directions, as the archive says.
    void Serialize(CKVArchive& ar, int32_t* pOk);
    // The whole list into the file at once, or nothing (SaveFileWhole with the same
    // arguments); saveFailed also when the list cannot be written out.
    SaveResult StoreToFile(const CFileSpot& spot, bool bMustExist, const CFileStamp* pExpected, CFileStamp* pNew,
                           int& nError) const;

private:
    std::vector<CFolderData> m_records;
};
