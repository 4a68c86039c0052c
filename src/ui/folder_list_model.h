#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <string_view>

class CKVDoc;

// The rows of the folder list view, read straight from the document's records: the model
// keeps nothing of its own, so a list of a million folders costs nothing here and the view
// asks only for the rows it draws. The document is the only writer of the records; the
// model turns its signals into the rows' begin and end calls.
class CFolderListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colFolder, colLastClean, colComment, colCount };

    explicit CFolderListModel(CKVDoc* pDoc, QObject* pParent = nullptr);
    // The pictures live in the static window library, whose resources register on request.
    static void InitResources();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;


    // The text of a row's folder column, as shown.
    QString FolderText(int row) const;
    // The comment column's width in pixels: a row's comment is cut to what it can show.
    void SetCommentWidth(int nPixels) { m_nCommentWidth = nPixels; }

private:
    QString CommentText(std::string_view comment) const;
    void OnAboutToRemove(const QList<int>& rows);
    void OnRemoved(const QList<int>& rows);

    CKVDoc* m_pDoc;
    int m_nCommentWidth = 200;
    QIcon m_iconFolder;
    QIcon m_iconFolderOptions;
};
