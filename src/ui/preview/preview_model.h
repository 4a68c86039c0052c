#pragma once

#include "engine/preview_list.h"
#include "ui/search/file_type_look.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

// The preview's list: one row per file a clean would take (Name with its check box and
// icon, Folder, Type, Size, Modified), and one per folder that could not be listed, with
// its reason; those stay on top. Sorts by every column and shows only the rows whose name or
// folder contains the filter text. Rows are positions in an index over the list, so sorting
// and filtering a hundred thousand files never moves the files themselves.
class CPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colName, colFolder, colType, colSize, colModified, colCount };

    explicit CPreviewModel(CPreviewList list, QObject* pParent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int nColumn, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows the rows whose name or folder contains the text (case ignored); all for "".
    void SetFilter(const QString& text);
    // Checks or unchecks every listed file.
    void SetListedChecked(bool bChecked);
    // Takes the files flagged (one flag per file of the list) out of the list.
    void DropFiles(const std::vector<uint8_t>& drop);

    const CPreviewList& List() const { return m_list; }
    // The file of a row (its position in List().m_files), -1 for a folder's row.
    int64_t FileAt(int nRow) const;
    // The listed files, in the order shown.
    std::vector<uint32_t> ListedFiles() const;
    // A copy of the list in which exactly the listed, checked files are checked.
    CPreviewList CheckedListed() const;

    struct CTotals
    {
        int64_t m_nListed = 0;
        int64_t m_nListedBytes = 0;
        int64_t m_nChecked = 0;
        int64_t m_nCheckedBytes = 0;
    };
    // Of the listed files, and of those of them that are checked.
    const CTotals& Totals() const { return m_totals; }

signals:
    void TotalsChanged();

private:
    bool IsFile(uint32_t nEntry) const { return nEntry < m_list.m_files.size(); }
    const CPreviewFolder& FolderOf(uint32_t nEntry) const;
    QString Name(uint32_t nEntry) const;
    QString TypeText(uint32_t nEntry) const;
    // m_shown from m_entries and the filter, with the totals.
    void Refilter();
    void Recount();

    CPreviewList m_list;
    std::vector<uint32_t> m_entries; // every row, sorted: files, then failed folders (file count + folder)
    std::vector<uint32_t> m_shown;   // the rows that pass the filter, in that order
    QString m_filter;
    CTotals m_totals;
    CFileTypeLook m_look;
};
