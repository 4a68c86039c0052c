/*
 * Sets up the found list as a tree view over a CFoundFileModel, where rows are chosen whole and
 * several at a time, columns start at fixed widths, and a right click opens the file popup for the
 * row under the pointer. SelectedRows and SelectRow translate between the selection model and the
 * model's row positions. FitDialogToScreen shrinks the view when the dialog holding it would not
 * fit the screen's available area.
 */
#include "ui/search/found_file_view.h"

#include "ui/desktop_rules.h"
#include "ui/search/file_popup.h"
#include "ui/search/found_file_model.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>

CFoundFileView::CFoundFileView(CFoundFileModel* pModel, QWidget* pParent) : QTreeView(pParent), m_pModel(pModel)
{
    setObjectName(QStringLiteral("found"));
    setAccessibleName(QCoreApplication::translate("CFileCleanDlg", "Found files"));
    setModel(pModel);
    setRootIsDecorated(false);
    // Every row has the same height, so the view need not measure each row of a long list.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // This makes right clicks emit customContextMenuRequested, which is connected to OnMenu below.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumSize(kFullSize);
    header()->resizeSection(CFoundFileModel::colName, 135);
    header()->resizeSection(CFoundFileModel::colLocation, 220);
    header()->resizeSection(CFoundFileModel::colSize, 80);
    header()->resizeSection(CFoundFileModel::colType, 110);
    connect(this, &QWidget::customContextMenuRequested, this, &CFoundFileView::OnMenu);
}

QList<int> CFoundFileView::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows reports rows in the order they were chosen, so they are sorted here to give the
    // ascending positions that callers get.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CFoundFileView::SelectRow(int nRow)
{
    selectionModel()->setCurrentIndex(m_pModel->index(nRow, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CFoundFileView::FitDialogToScreen(QDialog* pDialog, bool bShown)
{
    // Setting the minimum and maximum undoes any fixed size from an earlier call, so the form is
    // measured at the list's full size before deciding whether to shrink it.
    setMinimumSize(kFullSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pDialog->layout()->activate();
    if (bShown && pDialog->screen()) {
        const QSize frame = pDialog->frameGeometry().size() - pDialog->geometry().size();
        const QSize room = pDialog->screen()->availableGeometry().size() - frame;
        // For example, if the dialog's hint is 900x1100 and the room is 1280x1000, over is
        // (0,100), so the list loses 100 pixels of height but never shrinks below 200x60.
        const QSize over = (pDialog->sizeHint() - room).expandedTo(QSize(0, 0));
        if (over.width() > 0 || over.height() > 0) {
            const QSize found = sizeHint().expandedTo(kFullSize);
            setFixedSize((found - over).expandedTo(QSize(200, 60)));
            pDialog->layout()->activate();
        }
    }
    CDesktopRules::KeepOnScreen(pDialog);
}

void CFoundFileView::OnMenu(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    const CFoundRow& row = m_pModel->Row(index.row());
    ExecFilePopup(this, row.Path(), QString::fromUtf8(row.m_strName), viewport()->mapToGlobal(pos));
}
