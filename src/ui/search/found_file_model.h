#pragma once

#include "platform/folder_listing.h"
#include "search/file_clean_run.h"
#include "search/search_folder_tree.h"
#include "ui/search/file_type_look.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// One found file. Ids grow in the order rows are added and rows keep that order, so a
// row is found again by its id after others were removed.
struct CFoundRow
{
    uint64_t m_nId = 0;
    std::string m_strName;
    std::string m_strFolder; // as the search reports it, without a closing "/"
    int64_t m_nSize = 0;
    bool m_bReachable = true; // false: nothing can be read about the file but its name

    std::string Path() const
    {
        std::string strPath = m_strFolder;
        AppendName(strPath, m_strName);
        return strPath;
    }
};

// The found list of "File Clean": Name (with the file's icon), Location, Size and Type.
// The type and icon come from the file's name when a row is shown, so adding rows costs no
// look-ups; a file that cannot be reached shows "Can't get" and no
// icon.
class CFoundFileModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colName, colLocation, colSize, colType, colCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Appends the rows, giving each its id.
    void Append(std::vector<CFoundRow>&& rows);
    // A file the search found: kept aside until AppendAdded, so a search that finds
    // thousands a second adds them as rows a few times a second.
    void Add(const CFoundFile& file);
    void AppendAdded();
    void Clear();
    // Removes the rows (positions in any order).
    void RemoveRows(QList<int> rows);
    // The position of the row with this id, -1 when it is gone.
    int FindId(uint64_t nId) const;
    const CFoundRow& Row(int nRow) const { return m_rows[size_t(nRow)]; }
    // The sum of the sizes of all rows.
    int64_t TotalSize() const;

    // "Delete file" of the rows (positions): a fixed copy of them, as the list may change
    // while the worker walks them.
    std::vector<CChosenFile> Chosen(const QList<int>& rows) const;
    // A row's outcome of "Delete file": a kept file is counted, a deleted one counted and its
    // row removed where the row is still in the list (the user may remove rows meanwhile).
    // Gives the position the row had, -1 when it was gone.
    int ApplyDeleted(const CChosenFileEvent& event, CSearchCounters& counters);
    // Removes the rows (positions in any order); the found counts become what is left.
    void RemoveCounted(const QList<int>& rows, CSearchCounters& counters);

private:
    // A deque: rows added to a list of hundreds of thousands never move the ones before,
    // which would keep the window from input for a noticeable time.
    std::deque<CFoundRow> m_rows;
    std::vector<CFoundRow> m_added; // found, not a row yet
    uint64_t m_nNextId = 1;
    CFileTypeLook m_look;
};
