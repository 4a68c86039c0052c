#include "ui/folder_list_model.h"

#include "model/kv_doc.h"

#include <algorithm>

namespace
{

// One block of rows: removed with the rows' own signals. Rows apart (a refresh's batch,
// a selection with gaps) go in one change of the layout instead: a pair of signals per
// block would make the view move its rows once per block.
bool IsOneBlock(const QList<int>& rows)
{
    return rows.last() - rows.first() + 1 == rows.size();
}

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
    connect(pDoc, &CKVDoc::AboutToReset, this, &CFolderListModel::beginResetModel);
    connect(pDoc, &CKVDoc::ResetDone, this, &CFolderListModel::endResetModel);
    connect(pDoc, &CKVDoc::RowsAboutToBeInserted, this,
            [this](int nFirst, int nLast) { beginInsertRows(QModelIndex(), nFirst, nLast); });
    connect(pDoc, &CKVDoc::RowsInserted, this, &CFolderListModel::endInsertRows);
    connect(pDoc, &CKVDoc::RowsAboutToBeRemoved, this, &CFolderListModel::OnAboutToRemove);
    connect(pDoc, &CKVDoc::RowsRemoved, this, &CFolderListModel::OnRemoved);
    connect(pDoc, &CKVDoc::RowsChanged, this, [this](int nFirst, int nLast) {
        emit dataChanged(index(nFirst, 0), index(nLast, colCount - 1));
    });
}

void CFolderListModel::OnAboutToRemove(const QList<int>& rows)
{
    if (IsOneBlock(rows))
        beginRemoveRows(QModelIndex(), rows.first(), rows.last());
    else
        emit layoutAboutToBeChanged();
}

void CFolderListModel::OnRemoved(const QList<int>& rows)
{
    if (IsOneBlock(rows)) {
        endRemoveRows();
        return;
    }
    // What the view holds (its selection, its current row) moves up past the removed rows
    // and is dropped on them.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
        const auto it = std::lower_bound(rows.cbegin(), rows.cend(), i.row());
        to.append(it != rows.cend() && *it == i.row() ? QModelIndex()
                                                      : index(i.row() - int(it - rows.cbegin()), i.column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

int CFolderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_pDoc->GetFolderList().GetCount();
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
    if (!index.isValid() || row >= list.GetCount())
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
