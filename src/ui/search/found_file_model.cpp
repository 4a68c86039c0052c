/*
 * Holds the found files as table rows with name, location, size and type columns for the File
 * Clean list. Search results gather through Add and enter the view in one insert through
 * AppendAdded, which numbers them from a counter that never goes back, so ids rise with row order
 * and FindId can binary-search. Deletion reports come back by id through ApplyDeleted, which
 * updates the counters and drops the row.
 */
#include "ui/search/found_file_model.h"

#include <algorithm>

int CFoundFileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CFoundFileModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}


QVariant CFoundFileModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give an empty value rather than reading outside m_rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CFoundRow& row = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case colName:
            return QString::fromUtf8(row.m_strName);
        case colLocation:
            return QString::fromUtf8(row.m_strFolder);
        case colSize:
            return QString::number(row.m_nSize);
        case colType: {
            // An unreachable file shows "Can't get" and gets no icon.
            if (!row.m_bReachable)
                return tr("Can't get");
            return m_look.TypeText(QString::fromUtf8(row.m_strName));
        }
        }
    } else if (role == Qt::DecorationRole && index.column() == colName && row.m_bReachable) {
        return m_look.Icon(QString::fromUtf8(row.m_strName));
    }
    return {};
}

QVariant CFoundFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colName:
        return tr("Name");
    case colLocation:
        return tr("Location");
    case colSize:
        return tr("Size");
    case colType:
        return tr("Type");
    }
    return {};
}

void CFoundFileModel::Append(std::vector<CFoundRow>&& rows)
{
    if (rows.empty())
        return;
    const int nFirst = rowCount();
    // With 5 rows and 3 new ones, the insert spans rows 5 to 7.
    beginInsertRows({}, nFirst, nFirst + int(rows.size()) - 1);
    for (CFoundRow& row : rows) {
        // Ids are given here; the 0 that Add stores is replaced.
        row.m_nId = m_nNextId++;
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void CFoundFileModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    // m_nNextId is kept, so rows of a later search get higher ids and the id order stays sorted.
    m_added.clear();
    endResetModel();
}

void CFoundFileModel::RemoveRows(QList<int> rows)
{
    // From the bottom, a run of neighbours at a time.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (qsizetype i = 0; i < rows.size();) {
        const int nLast = rows[i];
        int nFirst = nLast;
        while (++i < rows.size() && rows[i] == nFirst - 1)
            --nFirst;
        beginRemoveRows({}, nFirst, nLast);
        m_rows.erase(m_rows.begin() + nFirst, m_rows.begin() + nLast + 1);
        endRemoveRows();
    }
}

int CFoundFileModel::FindId(uint64_t nId) const
{
    // lower_bound holds because ids only grow along the rows.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), nId,
                                     [](const CFoundRow& row, uint64_t n) { return row.m_nId < n; });
    return it != m_rows.end() && it->m_nId == nId ? int(it - m_rows.begin()) : -1;
}

int64_t CFoundFileModel::TotalSize() const
{
    int64_t n = 0;
    for (const CFoundRow& row : m_rows)
        n += row.m_nSize;
    return n;
}

void CFoundFileModel::Add(const CFoundFile& file)
{
    m_added.push_back({0, std::string(file.Name()), std::string(file.Folder()), file.m_nSize, file.m_bReachable});
}

void CFoundFileModel::AppendAdded()
{
    Append(std::move(m_added));
    // Clears the moved-from vector so that it is known to be empty.
    m_added.clear();
}

std::vector<CChosenFile> CFoundFileModel::Chosen(const QList<int>& rows) const
{
    std::vector<CChosenFile> files;
    files.reserve(size_t(rows.size()));
    for (int nRow : rows)
        files.push_back({Row(nRow).m_nId, Row(nRow).Path(), Row(nRow).m_nSize});
    return files;
}

int CFoundFileModel::ApplyDeleted(const CChosenFileEvent& event, CSearchCounters& counters)
{
    const int nRow = FindId(event.m_nId);
    // A kept file counts even when its row is gone.
    counters.m_nKeptFiles += event.m_bKept;
    // A deleted file whose row is no longer listed adds nothing to the deleted counts.
    if (event.m_bDeleted && nRow >= 0) {
        ++counters.m_nDeletedFiles;
        counters.m_nDeletedBytes += Row(nRow).m_nSize;
        RemoveRows({nRow});
    }
    return nRow;
}

void CFoundFileModel::RemoveCounted(const QList<int>& rows, CSearchCounters& counters)
{
    RemoveRows(rows);
    // The found counters are reset to what remains rather than reduced by the removed rows.
    counters.m_nFoundFiles = rowCount();
    counters.m_nFoundBytes = TotalSize();
}
