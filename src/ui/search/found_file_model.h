#pragma once

#include "platform/folder_listing.h"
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
    void Clear();
    // Removes the rows (positions in any order).
    void RemoveRows(QList<int> rows);
    // The position of the row with this id, -1 when it is gone.
    int FindId(uint64_t nId) const;
    const CFoundRow& Row(int nRow) const { return m_rows[size_t(nRow)]; }
    // The sum of the sizes of all rows.
    int64_t TotalSize() const;

private:
    // A deque: rows added to a list of hundreds of thousands never move the ones before,
    // which would keep the window from input for a noticeable time.
    std::deque<CFoundRow> m_rows;
    uint64_t m_nNextId = 1;
    CFileTypeLook m_look;
};
