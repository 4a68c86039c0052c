#include "ui/folder_list_model.h"

#include "model/kv_doc.h"

#include <algorithm>

namespace
{

bool HasCleanOptions(const CFolderData& r)
{
    return r.m_bExcludeProgram || r.m_bExcludeLibrary || r.m_bExcludeNoExt || r.m_bExcludeCustom ||
           r.m_bIncludeNoExt || r.m_bIncludeOnly;
}

} // namespace

void CFolderListModel::InitResources()
{
    static const bool s_bDone = [] {
        Q_INIT_RESOURCE(kelvane);
        return true;
    }();
    Q_UNUSED(s_bDone);
}

CFolderListModel::CFolderListModel(CKVDoc* pDoc, QObject* pParent) : QAbstractTableModel(pParent), m_pDoc(pDoc)
{
    InitResources();
    m_iconFolder = QIcon(QStringLiteral(":/icons/folder.svg"));
    m_iconFolderOptions = QIcon(QStringLiteral(":/icons/folder_options.svg"));
}

int CFolderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nRows;
}

int CFolderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

QString CFolderListModel::FolderText(int row) const
{
    const auto path = m_pDoc->GetFolderList().GetAt(row)->GetPath();
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

QString CFolderListModel::CommentText(std::string_view comment) const
{
    // The first line, and of it no more than the column can show (no character is drawn
    // narrower than a pixel): a comment of a hundred thousand characters then costs a row
    // what a short one does. UTF-8 takes at most four bytes a character.
    const qsizetype nChars = std::max(m_nCommentWidth, 1);
    const std::string_view head = comment.substr(0, size_t(nChars) * 4);
    const size_t nBytes = std::min(head.find_first_of("\r\n"), head.size());
    QString text = QString::fromUtf8(comment.data(), qsizetype(nBytes));
    if (text.size() > nChars)
        text.truncate(text.at(nChars - 1).isHighSurrogate() ? nChars - 1 : nChars);
    return text;
}

QVariant CFolderListModel::data(const QModelIndex& index, int role) const
{
    const CFolderList& list = m_pDoc->GetFolderList();
    const int row = index.row();
    if (m_bRemoving || !index.isValid() || row >= list.GetCount())
        return {};
    const CFolderData& r = *list.GetAt(row);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case colFolder:
            return FolderText(row);
        case colLastClean:
            if (!r.m_dtLastClean.IsValid())
                return QString();
            return r.m_dtLastClean.ToQDateTime().toString(QStringLiteral("dd.MM.yyyy"));
        case colComment:
            return CommentText(r.GetComment());
        }
    } else if (role == Qt::DecorationRole && index.column() == colFolder) {
        return HasCleanOptions(r) ? m_iconFolderOptions : m_iconFolder;
    }
    return {};
}

QVariant CFolderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colFolder:
        return tr("Folder");
    case colLastClean:
        return tr("Last Clean");
    case colComment:
        return tr("Comment");
    }
    return {};
}

void CFolderListModel::SyncRowCount()
{
    const int n = m_pDoc->GetFolderList().GetCount();
    if (n > m_nRows) {
        beginInsertRows(QModelIndex(), m_nRows, n - 1);
        m_nRows = n;
        endInsertRows();
    } else if (n < m_nRows) {
        beginRemoveRows(QModelIndex(), n, m_nRows - 1);
        m_nRows = n;
        endRemoveRows();
    }
    RefreshRows(0, -1);
}

void CFolderListModel::Clear()
{
    beginResetModel();
    m_nRows = 0;
    endResetModel();
}

void CFolderListModel::RefreshRows(int first, int last)
{
    if (last < 0 || last >= m_nRows)
        last = m_nRows - 1;
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, colCount - 1));
}
