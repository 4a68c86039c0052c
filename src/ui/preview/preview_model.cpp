/*
 * Holds a CPreviewList and shows it as a flat table. Entries share one numbering: 0 to file count
 * − 1 are files, and file count + n is folder n. Only folders that could not be listed get an
 * entry. m_entries holds every entry in the current order, with unlisted folders first; m_shown is
 * the part that passes the filter, in the same order, and view row r is m_shown[r]. The totals
 * count only shown files; Recount rebuilds them, while setData adjusts them by one file.
 */
#include "ui/preview/preview_model.h"

#include "platform/name_order.h"
#include "platform/system_error.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <algorithm>

CPreviewModel::CPreviewModel(CPreviewList list, QObject* pParent)
    : QAbstractTableModel(pParent), m_list(std::move(list))
{
    const auto nFiles = uint32_t(m_list.m_files.size());
    for (uint32_t n = 0; n < m_list.m_folders.size(); ++n) {
        // Listed folders get no row of their own; they appear only in the folder column of their
        // files.
        if (!m_list.m_folders[n].m_bListed)
            m_entries.push_back(nFiles + n);
    }
    // At first the folders in list order and the files of each in name order.
    const size_t nFirstFile = m_entries.size();
    for (uint32_t n = 0; n < nFiles; ++n)
        m_entries.push_back(n);
    // Sorted by folder index, then by name. stable_sort keeps names that compare equal in their
    // list order.
    std::stable_sort(m_entries.begin() + ptrdiff_t(nFirstFile), m_entries.end(), [this](uint32_t a, uint32_t b) {
        const CPreviewFile& fa = m_list.m_files[a];
        const CPreviewFile& fb = m_list.m_files[b];
        return fa.m_nFolder != fb.m_nFolder ? fa.m_nFolder < fb.m_nFolder
                                            : CompareNames(fa.m_strName, fb.m_strName) < 0;
    });
    Refilter();
}

int CPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int CPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

const CPreviewFolder& CPreviewModel::FolderOf(uint32_t nEntry) const
{
    // Folder entry n stands for folder n − file count; for example, with 10 files, entry 12 is
    // folder 2.
    return IsFile(nEntry) ? m_list.m_folders[m_list.m_files[nEntry].m_nFolder]
                          : m_list.m_folders[nEntry - m_list.m_files.size()];
}

QString CPreviewModel::Name(uint32_t nEntry) const
{
    if (IsFile(nEntry))
        return QString::fromUtf8(m_list.m_files[nEntry].m_strName);
    // A folder row carries the reason its listing failed in place of a name.
    return tr("Can't list the folder: %1").arg(QString::fromStdString(SystemErrorCause(FolderOf(nEntry).m_nError)));
}

QString CPreviewModel::TypeText(uint32_t nEntry) const
{
    if (!IsFile(nEntry))
        return tr("Folder");
    const CPreviewFile& file = m_list.m_files[nEntry];
    if (!file.m_bReachable)
        return tr("Can't get");
    return m_look.TypeText(QString::fromUtf8(file.m_strName));
}

QVariant CPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_shown.size())
        return {};
    const uint32_t nEntry = m_shown[size_t(index.row())];
    const bool bFile = IsFile(nEntry);
    const CPreviewFile* pFile = bFile ? &m_list.m_files[nEntry] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colName:
            return Name(nEntry);
        case colFolder:
            return QString::fromUtf8(FolderOf(nEntry).m_strPath);
        case colType:
            return TypeText(nEntry);
        case colSize:
            return pFile && pFile->m_bReachable ? QString::number(pFile->m_stat.m_nSize) : QString();
        case colModified:
            if (!pFile || !pFile->m_bReachable)
                return QString();
            // m_nModifiedNs is in nanoseconds and is divided down to milliseconds for QDateTime.
            // For example, 1500000000 ns becomes 1500 ms, shown in local time.
            return QDateTime::fromMSecsSinceEpoch(pFile->m_stat.m_nModifiedNs / 1000000)
                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        break;
    case Qt::ToolTipRole:
        if (index.column() == colName || index.column() == colFolder)
            return data(index, Qt::DisplayRole);
        break;
    case Qt::CheckStateRole:
        if (pFile && index.column() == colName)
            return pFile->m_bChecked ? Qt::Checked : Qt::Unchecked;
        break;
    case Qt::DecorationRole:
        if (index.column() == colName)
            return pFile ? (pFile->m_bReachable ? m_look.Icon(QString::fromUtf8(pFile->m_strName)) : QIcon())
                         : QIcon::fromTheme(QStringLiteral("dialog-warning"));
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == colSize)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

QVariant CPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colName:
        return tr("Name");
    case colFolder:
        return tr("Folder");
    case colType:
        return tr("Type");
    case colSize:
        return tr("Size");
    case colModified:
        return tr("Modified");
    }
    return {};
}

Qt::ItemFlags CPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags nFlags = QAbstractTableModel::flags(index);
    // Matches data: only a file's name cell is user-checkable, so the view offers no check box on
    // folder rows.
    if (index.isValid() && index.column() == colName && FileAt(index.row()) >= 0)
        nFlags |= Qt::ItemIsUserCheckable;
    return nFlags;
}

bool CPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int64_t nFile = index.isValid() ? FileAt(index.row()) : -1;
    if (role != Qt::CheckStateRole || index.column() != colName || nFile < 0)
        return false;
    CPreviewFile& file = m_list.m_files[size_t(nFile)];
    const bool bChecked = value.toInt() == Qt::Checked;
    // Setting the state a file already has returns at once, so the totals do not change and no
    // signals go out.
    if (file.m_bChecked == bChecked)
        return true;
    file.m_bChecked = bChecked;
    const int64_t nSign = bChecked ? 1 : -1;
    // The totals change by one file instead of a full Recount; for example, checking a 4096-byte
    // file adds 1 and 4096. This is right because FileAt only finds shown rows, and the totals
    // count shown files.
    m_totals.m_nChecked += nSign;
    m_totals.m_nCheckedBytes += nSign * file.m_stat.m_nSize;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit TotalsChanged();
    return true;
}

void CPreviewModel::sort(int nColumn, Qt::SortOrder order)
{
    // Column -1, the header's "no sort", leaves the current order as it is.
    if (nColumn < 0 || nColumn >= colCount)
        return;
    // A type's text comes from a look-up by name: once per file, not once per comparison.
    std::vector<QString> types;
    if (nColumn == colType) {
        types.resize(m_list.m_files.size());
        for (const uint32_t nEntry : m_entries) {
            if (IsFile(nEntry))
                types[nEntry] = TypeText(nEntry);
        }
    }
    // key returns a three-way result: negative, zero or positive. It only ever sees files, because
    // folder entries are partitioned off before the sort.
    const auto key = [this, nColumn, &types](uint32_t a, uint32_t b) -> int {
        const CPreviewFile& fa = m_list.m_files[a];
        const CPreviewFile& fb = m_list.m_files[b];
        switch (nColumn) {
        case colName:
            return CompareNames(fa.m_strName, fb.m_strName);
        case colFolder:
            // Files of the same folder compare equal here, so stable_sort leaves them in their
            // previous order.
            return fa.m_nFolder == fb.m_nFolder
                       ? 0
                       : CompareNames(m_list.m_folders[fa.m_nFolder].m_strPath, m_list.m_folders[fb.m_nFolder].m_strPath);
        case colType:
            return types[a].localeAwareCompare(types[b]);
        case colSize:
            // The expression gives -1, 0 or 1; for example, sizes 5 and 3 give 1.
            return fa.m_stat.m_nSize < fb.m_stat.m_nSize ? -1 : fa.m_stat.m_nSize > fb.m_stat.m_nSize;
        case colModified:
            return fa.m_stat.m_nModifiedNs < fb.m_stat.m_nModifiedNs ? -1
                                                                     : fa.m_stat.m_nModifiedNs > fb.m_stat.m_nModifiedNs;
        }
        return 0;
    };
    // The change is announced before any row moves. The persistent indexes are read below, while
    // m_shown still holds the old order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The folders that could not be listed stay on top; ties keep the list's order.
    const auto firstFile = std::partition_point(m_entries.begin(), m_entries.end(),
                                                [this](uint32_t n) { return !IsFile(n); });
    // Descending flips the comparison, not the range, so ties keep their earlier order in both
    // directions.
    std::stable_sort(firstFile, m_entries.end(), [&key, order](uint32_t a, uint32_t b) {
        const int n = key(a, b);
        return order == Qt::AscendingOrder ? n < 0 : n > 0;
    });
    // m_shown is still in the old order here, so each persistent index's row maps back to its
    // entry.
    const QModelIndexList before = persistentIndexList();
    std::vector<uint32_t> entriesBefore;
    for (const QModelIndex& index : before)
        entriesBefore.push_back(m_shown[size_t(index.row())]);
    // The same rows in the new order: the filter and the totals stay as they are.
    if (m_shown.size() == m_entries.size()) {
        m_shown = m_entries;
    } else {
        // One flag per entry number, files then folders, marks what the filter let through before
        // the sort.
        std::vector<uint8_t> shown(m_list.m_files.size() + m_list.m_folders.size(), 0);
        for (const uint32_t nEntry : m_shown)
            shown[nEntry] = 1;
        m_shown.clear();
        for (const uint32_t nEntry : m_entries) {
            if (shown[nEntry])
                m_shown.push_back(nEntry);
        }
    }
    // Persistent rows (the current row, the selection) follow their entries.
    QHash<uint32_t, int> rowOf;
    for (size_t i = 0; i < m_shown.size() && !before.isEmpty(); ++i)
        rowOf.insert(m_shown[i], int(i));
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf.value(entriesBefore[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CPreviewModel::Refilter()
{
    if (m_filter.isEmpty()) {
        m_shown = m_entries;
    } else {
        // A folder's path is matched once, not once for every file in it.
        std::vector<uint8_t> folderMatches(m_list.m_folders.size(), 0);
        for (size_t n = 0; n < m_list.m_folders.size(); ++n)
            folderMatches[n] = QString::fromUtf8(m_list.m_folders[n].m_strPath).contains(m_filter, Qt::CaseInsensitive);
        const size_t nFiles = m_list.m_files.size();
        m_shown.clear();
        for (const uint32_t nEntry : m_entries) {
            const size_t nFolder = IsFile(nEntry) ? m_list.m_files[nEntry].m_nFolder : nEntry - nFiles;
            // A row passes when its folder's path or its own name contains the text, ignoring
            // case. For a folder row, the name is its "Can't list" text.
            if (folderMatches[nFolder] || Name(nEntry).contains(m_filter, Qt::CaseInsensitive))
                m_shown.push_back(nEntry);
        }
    }
    Recount();
}

void CPreviewModel::Recount()
{
    m_totals = {};
    for (const uint32_t nEntry : m_shown) {
        if (!IsFile(nEntry))
            continue;
        const CPreviewFile& file = m_list.m_files[nEntry];
        ++m_totals.m_nListed;
        m_totals.m_nListedBytes += file.m_stat.m_nSize;
        if (file.m_bChecked) {
            ++m_totals.m_nChecked;
            m_totals.m_nCheckedBytes += file.m_stat.m_nSize;
        }
    }
    emit TotalsChanged();
}

void CPreviewModel::SetFilter(const QString& text)
{
    // The same text returns early, so the view is not reset and keeps its selection and scroll
    // position.
    if (text == m_filter)
        return;
    // A reset rather than a layout change, because the number of rows can change. The view drops
    // its persistent indexes.
    beginResetModel();
    m_filter = text;
    Refilter();
    endResetModel();
}

void CPreviewModel::SetListedChecked(bool bChecked)
{
    // Only shown files change, so files hidden by the filter keep their check. For example, with
    // "log" typed, Check all checks only files whose name or folder contains it.
    for (const uint32_t nEntry : m_shown) {
        if (IsFile(nEntry))
            m_list.m_files[nEntry].m_bChecked = bChecked;
    }
    Recount();
    if (!m_shown.empty())
        emit dataChanged(index(0, colName), index(rowCount() - 1, colName), {Qt::CheckStateRole});
}

void CPreviewModel::DropFiles(const std::vector<uint8_t>& drop)
{
    // A flag vector of any other length is ignored, since it cannot match the files one to one.
    if (drop.size() != m_list.m_files.size())
        return;
    beginResetModel();
    // New positions for the files that stay; the folders' rows follow the files.
    const auto nOldFiles = uint32_t(m_list.m_files.size());
    // newPos maps each old file number to its new one, and UINT32_MAX marks a dropped file. For
    // example, dropping file 1 of 3 gives 0, UINT32_MAX, 1.
    std::vector<uint32_t> newPos(nOldFiles, UINT32_MAX);
    std::vector<CPreviewFile> kept;
    for (uint32_t n = 0; n < nOldFiles; ++n) {
        if (drop[n])
            continue;
        newPos[n] = uint32_t(kept.size());
        kept.push_back(std::move(m_list.m_files[n]));
    }
    const auto nNewFiles = uint32_t(kept.size());
    m_list.m_files = std::move(kept);
    std::vector<uint32_t> entries;
    for (const uint32_t nEntry : m_entries) {
        // Folder numbers shift down by the number of files removed. For example, with 5 files and
        // 2 dropped, folder entry 7 (folder 2) becomes 5.
        if (nEntry >= nOldFiles)
            entries.push_back(nEntry - nOldFiles + nNewFiles);
        else if (newPos[nEntry] != UINT32_MAX)
            entries.push_back(newPos[nEntry]);
    }
    m_entries = std::move(entries);
    Refilter();
    endResetModel();
}

int64_t CPreviewModel::FileAt(int nRow) const
{
    // Returns -1 for a row out of range or a folder row; otherwise the row's index into
    // m_list.m_files.
    if (nRow < 0 || size_t(nRow) >= m_shown.size() || !IsFile(m_shown[size_t(nRow)]))
        return -1;
    return m_shown[size_t(nRow)];
}

std::vector<uint32_t> CPreviewModel::ListedFiles() const
{
    std::vector<uint32_t> files;
    files.reserve(size_t(m_totals.m_nListed));
    for (const uint32_t nEntry : m_shown) {
        if (IsFile(nEntry))
            files.push_back(nEntry);
    }
    return files;
}

CPreviewList CPreviewModel::CheckedListed() const
{
    // Works on a copy, so the model's own check marks stay as the user left them.
    CPreviewList list = m_list;
    std::vector<uint8_t> listed(list.m_files.size(), 0);
    for (const uint32_t n : ListedFiles())
        listed[n] = 1;
    for (size_t n = 0; n < list.m_files.size(); ++n)
        list.m_files[n].m_bChecked = list.m_files[n].m_bChecked && listed[n];
    return list;
}
