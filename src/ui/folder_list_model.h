#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <string_view>

class CKVDoc;

// The rows of the folder list view, read straight from the document's records: the model
// keeps only the row count the view knows, so a list of a million folders costs nothing
// here and the view asks only for the rows it draws.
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

    // Takes the document's record count; rows already shown keep their place and states.
    void SyncRowCount();
    // Every row is gone (the document was emptied).
    void Clear();
    // Rows whose records changed are drawn again; last -1 means to the end.
    void RefreshRows(int first, int last);
    // While set, no row text is supplied (records are being removed under the view).
    void SetRemoving(bool b) { m_bRemoving = b; }

    // The text of a row's folder column, as shown.
    QString FolderText(int row) const;
    // The comment column's width in pixels: a row's comment is cut to what it can show.
    void SetCommentWidth(int nPixels) { m_nCommentWidth = nPixels; }

private:
    QString CommentText(std::string_view comment) const;

    CKVDoc* m_pDoc;
    int m_nRows = 0;
    bool m_bRemoving = false;
    int m_nCommentWidth = 200;
    QIcon m_iconFolder;
    QIcon m_iconFolderOptions;
};
