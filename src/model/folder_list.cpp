/*
 * Keeps the records in one vector whose order is both row order and file order, and moves them to
 * and from the .kvl stream through CKVArchive. Store writes a reserved zero, the count and then
 * each record, and flushes at the end. Load reads the same header and appends records until the
 * count is met or the data ends. StoreToFile builds the whole stream in memory before
 * SaveFileWhole sees it. ApplyResult checks that a row still holds the same path before it touches
 * the record.
 */
#include "model/folder_list.h"

#include "model/kv_archive.h"

#include <QBuffer>
#include <algorithm>

CFolderData& CFolderList::Add(CFolderData record)
{
    return m_records.emplace_back(std::move(record));
}

void CFolderList::RemoveRecords(std::span<const int> rows)
{
    if (rows.empty())
        return;
    // The records after the first removed one move up once each.
    size_t nKept = size_t(rows.front());
    size_t nNext = 0;
    // The rows must be ascending and distinct. For example, rows {1,3} in five records: records 2
    // and 4 move to 1 and 2, nKept ends at 3, and records 0, 2 and 4 remain.
    for (size_t i = nKept; i < m_records.size(); ++i) {
        if (nNext < rows.size() && size_t(rows[nNext]) == i)
            ++nNext;
        else
            m_records[nKept++] = std::move(m_records[i]);
    }
    m_records.resize(nKept);
}

FolderResultApplied CFolderList::ApplyResult(const CFolderResult& result, bool bClean)
{
    // The row is checked before m_bListed, so a "missing" result for a row that now holds another
    // folder never unselects that folder.
    if (result.m_nRow < 0 || result.m_nRow >= GetCount() || GetAt(result.m_nRow)->GetPath() != result.m_strPath)
        return resultNotApplied;
    if (!result.m_bListed)
        return resultMissing;
    // An analyze leaves the record untouched, even though its folder was found.
    if (!bClean)
        return resultNotApplied;
    CFolderData* pRecord = GetAt(result.m_nRow);
    pRecord->SetLastResult(result.m_strResult);
    pRecord->SetLastClean(result.m_dtClean);
    return resultRecorded;
}

const CFolderData* CFolderList::FindByPath(std::string_view path) const
{
    for (const auto& r : m_records)
        if (r.GetPath() == path)
            return &r;
    return nullptr;
}

bool CFolderList::Store(CKVArchive& ar) const
{
    // The reserved word, which Load reads and ignores.
    ar.WriteInt32(0);
    ar.WriteInt32(int32_t(m_records.size()));
    for (const auto& r : m_records)
        r.Store(ar);
    // A refused write sticks in the archive, so this single Flush reports a failure in any earlier
    // part of the list.
    return ar.Flush();
}

void CFolderList::Load(CKVArchive& ar, int32_t* pOk)
{
    int32_t reserved = 0, n = 0;
    // A negative count is damage, never an empty list.
    if (!ar.ReadInt32(reserved) || !ar.ReadInt32(n) || n < 0) {
        *pOk = 0;
        return;
    }
    // Reserve for the records the data can hold at most, never for what the count claims.
    constexpr qint64 kMinRecordBytes = 69;
    // For example, a count claiming two billion records with 690 bytes left reserves only 10
    // slots.
    if (n > 0)
        m_records.reserve(m_records.size() + size_t(std::min<qint64>(n, ar.BytesLeft() / kMinRecordBytes)));
    // Read once, before the loop, so every record of one load starts from the same "now".
    const CKVDateTime now = CKVDateTime::Now();
    for (int32_t i = 0; i < n; ++i) {
        CFolderData record(now);
        if (!record.Load(ar)) {
            *pOk = 0;
            return;
        }
        m_records.push_back(std::move(record));
    }
}

void CFolderList::Serialize(CKVArchive& ar, int32_t* pOk)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar, pOk);
}

SaveResult CFolderList::StoreToFile(const CFileSpot& spot, bool bMustExist, const CFileStamp* pExpected,
                                    CFileStamp* pNew, int& nError) const
{
    // Made whole in memory first: the file then takes it whole or not at all.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        CKVArchive ar(&buffer, CKVArchive::store);
        if (!Store(ar))
            return saveFailed;
    }
    return SaveFileWhole(spot, {bytes.constData(), size_t(bytes.size())}, bMustExist, pExpected, pNew, nError);
}
