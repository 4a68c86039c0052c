/*
 * Shows the document's records as table rows, keeps the document's current record in step with the
 * selection and the focus mark, and carries out the commands on the selection. The selection lives
 * in Qt's selection model as rectangles, and SelectedIntervals turns it into sorted, merged row
 * intervals for counting, listing, unselecting and inverting. m_bUserInput is set while mouse and
 * key events are handled, and it decides which row OnSelectionChanged makes current.
 * CommandStateChanged goes out on selection, row, Find and run changes, so listeners can work out
 * the command states again.
 */
#include "ui/kv_view.h"

#include "ui/user_io.h"
#include "model/kv_doc.h"
#include "platform/path_error.h"
#include "platform/system_error.h"
#include "ui/find_dlg.h"
#include "ui/folder_list_model.h"
#include "ui/header_fit.h"
#include "ui/wait_cursor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <algorithm>
#include <cerrno>

namespace
{

// The selection as sorted, merged row intervals.
QList<QPair<int, int>> SelectedIntervals(const QItemSelection& sel)
{
    // Only rows count: a range's columns are dropped, so a range over all columns and one over
    // column 0 give the same interval.
    QList<QPair<int, int>> v;
    v.reserve(sel.size());
    for (const QItemSelectionRange& r : sel)
        v.append({r.top(), r.bottom()});
    // Pairs sort by top row and then by bottom row, so the merge below only has to look at the
    // last interval it kept.
    std::sort(v.begin(), v.end());
    QList<QPair<int, int>> merged;
    for (const auto& iv : v) {
        // Touching intervals join as well as overlapping ones: (2,4) and (5,7) become (2,7),
        // because 5 <= 4 + 1; (2,4) and (6,7) stay apart.
        if (!merged.isEmpty() && iv.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, iv.second);
        else
            merged.append(iv);
    }
    return merged;
}

} // namespace

CKVView::CKVView(CKVDoc* pDoc, QWidget* pParent)
    : QTableView(pParent), m_pDoc(pDoc), m_pModel(new CFolderListModel(pDoc, this)),
      m_cleanCommands(this)
{
    setModel(m_pModel);
    setAccessibleName(tr("Folder list"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);
    setIconSize(QSize(16, 16));
    setTabKeyNavigation(false);
    // Every row has the same height, so the view never measures rows it does not draw.
    QHeaderView* pRows = verticalHeader();
    pRows->hide();
    pRows->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height, but no less than the 16-pixel icon, plus 4: a 13-pixel font
    // gives 20-pixel rows.
    pRows->setDefaultSectionSize(std::max(fontMetrics().height(), 16) + 4);
    QHeaderView* pColumns = horizontalHeader();
    pColumns->setSectionsMovable(true);
    pColumns->setSectionsClickable(false);
    pColumns->setHighlightSections(false);
    pColumns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pColumns->setStretchLastSection(true);
    setColumnWidth(CFolderListModel::colFolder, 370);
    setColumnWidth(CFolderListModel::colLastClean, 90);
    // This is connected before the comment column's width is set and before FitHeaderTexts may
    // widen it, so the model's cut width follows each of those changes too.
    connect(pColumns, &QHeaderView::sectionResized, this, [this](int nColumn, int, int nWidth) {
        if (nColumn == CFolderListModel::colComment)
            m_pModel->SetCommentWidth(nWidth);
    });
    setColumnWidth(CFolderListModel::colComment, 200);
    FitHeaderTexts(pColumns);
    // The selection keeps its colour when the view loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    connect(m_pDoc, &CKVDoc::CurrentShown, this, &CKVView::OnUpdate);
    connect(m_pDoc, &CKVDoc::RecordsAdded, this, [this](int nFirst, int nLast) {
        // The rows left unselected would become the current record: it stays the add's.
        const int nCurrent = m_pDoc->GetCurrentIndex();
        // An index in column 0 is enough, because the Rows flag widens the selection to whole
        // rows. This selection runs OnSelectionChanged, which makes nLast current, since there is
        // no user input.
        selectionModel()->select(QItemSelection(m_pModel->index(nFirst, 0), m_pModel->index(nLast, 0)),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Puts back the record that was current before the select, overriding the highest added
        // row that OnSelectionChanged just set.
        OnRowChanged(nCurrent);
    });
    // A current index that has gone invalid maps to -1, which OnRowChanged ignores, so the
    // document keeps its record.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { OnRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CKVView::OnSelectionChanged);
    connect(this, &QAbstractItemView::doubleClicked, this, &CKVView::RowOpened);
    connect(m_pModel, &QAbstractItemModel::modelReset, this, &CKVView::CommandStateChanged);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CKVView::CommandStateChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CKVView::CommandStateChanged);
    connect(m_pModel, &QAbstractItemModel::layoutChanged, this, &CKVView::CommandStateChanged);
    connect(&m_cleanCommands, &CCleanCommands::RunStarted, this, &CKVView::CommandStateChanged);
    connect(&m_cleanCommands, &CCleanCommands::RunFinished, this, &CKVView::CommandStateChanged);
}

CKVView::~CKVView()
{
    // m_pFindDlg is a QPointer and is null once the dialog has deleted itself on close, so this
    // delete reaches only a dialog that is still open.
    delete m_pFindDlg;
}

int CKVView::GetRowCount() const
{
    return m_pModel->rowCount();
}

QList<int> CKVView::GetSelectedRows() const
{
    // The rows come from merged intervals, so they are ascending and free of duplicates even when
    // the selection's ranges overlap.
    QList<int> rows;
    for (const auto& iv : SelectedIntervals(selectionModel()->selection()))
        for (int r = iv.first; r <= iv.second; ++r)
            rows.append(r);
    return rows;
}

int CKVView::GetSelectedCount() const
{
    // Adds each interval's length: (2,4) and (7,7) give 3 + 1 = 4.
    int n = 0;
    for (const auto& iv : SelectedIntervals(selectionModel()->selection()))
        n += iv.second - iv.first + 1;
    return n;
}

void CKVView::SelectRows(const QList<int>& rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QItemSelection sel;
    // Runs of consecutive rows, and repeated rows, collapse into one range across all columns:
    // [5,3,4,9,4] sorts to 3,4,4,5,9 and gives 3–5 and 9–9. An empty list selects nothing, so it
    // clears the selection.
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1)
            ++j;
        sel.select(m_pModel->index(sorted[i], 0), m_pModel->index(sorted[j], CFolderListModel::colCount - 1));
        i = j + 1;
    }
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CKVView::UnselectRows(const QList<int>& rows)
{
    // The rows that stay selected replace the selection in one step: unselecting rows one
    // at a time would split the selection once per row.
    const int lastCol = CFolderListModel::colCount - 1;
    QItemSelection kept;
    qsizetype next = 0;
    // The cursor `next` only moves forward, through all intervals, so `rows` must be ascending.
    // Trace: interval (2,8), rows [4,5] keeps 2–3, steps over 4 and 5, then keeps 6–8.
    for (const auto& iv : SelectedIntervals(selectionModel()->selection())) {
        for (int from = iv.first; from <= iv.second;) {
            while (next < rows.size() && rows[next] < from)
                ++next;
            if (next < rows.size() && rows[next] == from) {
                ++from;
                continue;
            }
            const int to = next < rows.size() ? std::min(rows[next] - 1, iv.second) : iv.second;
            kept.select(m_pModel->index(from, 0), m_pModel->index(to, lastCol));
            from = to + 1;
        }
    }
    selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // When the focus mark was on a removed row, the current index is cleared with NoUpdate, which
    // leaves the selection just set untouched. binary_search also relies on `rows` being
    // ascending.
    if (std::binary_search(rows.cbegin(), rows.cend(), GetFocusedRow()))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

int CKVView::GetFocusedRow() const
{
    const QModelIndex cur = selectionModel()->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void CKVView::OnRowChanged(int row)
{
    // -1 means no row, and the document's current record stays as it is.
    if (row == -1)
        return;
    m_pDoc->SetCurrentIndex(row);
    m_pDoc->ShowRecordStatus();
}

void CKVView::OnSelectionChanged(const QItemSelection& sel, const QItemSelection& desel)
{
    // Every row whose state changes becomes the current record in turn: a click or key
    // changes the other rows first and the row with the focus mark last; the commands go
    // through the rows in ascending order. The current record ends at the last.
    const QModelIndex cur = selectionModel()->currentIndex();
    // For a click or key, the row with the focus mark decides. Otherwise it is the highest row
    // whose state changed: select 3–5 and unselect 9 gives 9. When nothing changed, -1 is passed
    // on and ignored.
    if (m_bUserInput && cur.isValid()) {
        OnRowChanged(cur.row());
    } else {
        int nLast = -1;
        for (const QItemSelection* p : {&sel, &desel})
            for (const QItemSelectionRange& r : *p)
                nLast = std::max(nLast, r.bottom());
        OnRowChanged(nLast);
    }
    emit CommandStateChanged();
}

void CKVView::keyPressEvent(QKeyEvent* pEvent)
{
    // Only plain Return or Enter opens the row and is kept from QTableView; with any modifier the
    // key goes on to the table's own handling.
    if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) && pEvent->modifiers() == Qt::NoModifier) {
        emit RowOpened();
        return;
    }
    // The rollback puts back the earlier value when the scope ends, so a nested event handler
    // cannot clear the flag early.
    const QScopedValueRollback input(m_bUserInput, true);
    QTableView::keyPressEvent(pEvent);
}

QModelIndex CKVView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A row is the whole record: Home and End go to the first and last row, as Ctrl does.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    // With Ctrl, QTableView's Home and End go to the first and last row instead of the first and
    // last column of the row.
    return QTableView::moveCursor(action, modifiers);
}

void CKVView::mousePressEvent(QMouseEvent* pEvent)
{
    const QScopedValueRollback input(m_bUserInput, true);
    QTableView::mousePressEvent(pEvent);
}

void CKVView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QScopedValueRollback input(m_bUserInput, true);
    QTableView::mouseMoveEvent(pEvent);
}

// A click on a row that is already selected changes the selection on release.
void CKVView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QScopedValueRollback input(m_bUserInput, true);
    QTableView::mouseReleaseEvent(pEvent);
}

void CKVView::OnUpdate()
{
    m_pDoc->ShowRecordStatus();
    int i = m_pDoc->GetCurrentIndex();
    // The document's index can point past the rows: with current 10 and 8 rows it becomes 7; with
    // no rows it becomes -1 and nothing is marked.
    if (i >= GetRowCount())
        i = GetRowCount() - 1;
    if (i >= 0) {
        const QModelIndex idx = m_pModel->index(i, 0);
        scrollTo(idx, QAbstractItemView::EnsureVisible);
        // Select | Rows adds the row to the selection without clearing it. If the current index
        // moves, currentChanged writes the clamped row back to the document through OnRowChanged.
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    setFocus();
    viewport()->update();
    emit CommandStateChanged();
}

void CKVView::OnRemoveSelected()
{
    const QList<int> rows = GetSelectedRows();
    if (rows.isEmpty()) {
        CUserIO::Get().MessageBox(tr("No folders were selected."), tr("Delete selected"), CUserIO::iconInformation);
        return;
    }
    // The records go in one pass; the current record ends where removing them one by one,
    // each after its row was unselected, would leave it: just above the last removed row.
    selectionModel()->clearSelection();
    m_pDoc->RemoveRecords(rows);
    // rows is ascending, so last() is the highest removed row: removing [3,7] shows record 6, and
    // removing [0] shows record 0, not -1.
    m_pDoc->ShowCurrent(std::max(rows.last() - 1, 0));
}

void CKVView::OnSelectAll()
{
    selectAll();
}

void CKVView::OnUnselectAll()
{
    selectionModel()->clearSelection();
}

void CKVView::OnInvertSelection()
{
    const int n = GetRowCount();
    QItemSelection sel;
    int next = 0;
    const int lastCol = CFolderListModel::colCount - 1;
    // The gaps between the selected intervals get selected. With (2,3) and (6,6) selected out of 9
    // rows, the result is 0–1, 4–5 and 7–8. With nothing selected, all rows are selected; with no
    // rows, nothing is.
    for (const auto& iv : SelectedIntervals(selectionModel()->selection())) {
        if (iv.first > next)
            sel.select(m_pModel->index(next, 0), m_pModel->index(iv.first - 1, lastCol));
        next = iv.second + 1;
    }
    if (next < n)
        sel.select(m_pModel->index(next, 0), m_pModel->index(n - 1, lastCol));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CKVView::OnFind()
{
    // One dialog at a time; the QPointer turns null when WA_DeleteOnClose deletes the dialog, and
    // then another can open.
    if (m_pFindDlg)
        return;
    m_pFindDlg = new CFindDlg(this);
    m_pFindDlg->setAttribute(Qt::WA_DeleteOnClose);
    // Only the Find dialog takes input while it is open.
    m_pFindDlg->setWindowModality(Qt::ApplicationModal);
    connect(m_pFindDlg, &CFindDlg::FindNext, this, [this] {
        FindNext(m_pFindDlg->FindText(), m_pFindDlg->MatchWholeWord(), m_pFindDlg->MatchCase(),
                 m_pFindDlg->SearchDown());
    });
    // The connection is queued, so the command states are read after the deletion has finished,
    // when m_pFindDlg is already null and IsFindOpen gives false.
    connect(m_pFindDlg, &QObject::destroyed, this, &CKVView::CommandStateChanged, Qt::QueuedConnection);
    m_pFindDlg->show();
    emit CommandStateChanged();
}

bool CKVView::FindNext(const QString& text, bool bWholeWord, bool bMatchCase, bool bDown)
{
    int found = -1;
    {
        const CWaitCursor wait;
        const QList<int> sel = GetSelectedRows();
        // The search starts after the first selected row, or after row 0, and that row itself is
        // never tested. It stops at either end and does not wrap: going up from row 4 tests 3, 2,
        // 1 and 0.
        const int start = sel.isEmpty() ? 0 : sel.first();
        const int n = GetRowCount();
        // The selection collapses to the start row before the search, so a search that fails
        // leaves only that row selected.
        if (n > 0)
            SelectRows({start});
        const Qt::CaseSensitivity cs = bMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const int step = bDown ? 1 : -1;
        for (int r = start + step; r >= 0 && r < n; r += step) {
            const QString path = m_pModel->FolderText(r);
            // The "whole word" option means the folder's whole text equals the search text, not a
            // word inside it.
            if (bWholeWord ? path.compare(text, cs) == 0 : path.contains(text, cs)) {
                found = r;
                break;
            }
        }
    }
    // The wait cursor's scope has ended here, so the message box shows the normal cursor.
    if (found < 0) {
        CUserIO::Get().MessageBox(tr("Cannot find \"%1\".").arg(text), tr("Find"), CUserIO::iconInformation);
        return false;
    }
    const QModelIndex idx = m_pModel->index(found, 0);
    // ClearAndSelect with Rows leaves the found row as the only selected row and puts the focus
    // mark on it.
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx, QAbstractItemView::EnsureVisible);
    if (m_pFindDlg) {
        // The user sees the row found: the whole row across the view.
        const QRect cell = visualRect(idx);
        m_pFindDlg->KeepClearOf(QRect(viewport()->mapToGlobal(QPoint(0, cell.top())),
                                      QSize(viewport()->width(), cell.height())));
    }
    return true;
}

void CKVView::OnExplore()
{
    const QList<int> rows = GetSelectedRows();
    if (rows.isEmpty())
        return;
    // The folder is named by its bytes; only the box shows them as text.
    const std::string path(m_pDoc->GetFolderList().GetAt(rows.first())->GetPath());
    const int err = PathError(path, checkTarget);
    // The file manager is only asked for a path that passed PathError. When it refuses, the box
    // says so; when the path fails, the box gives the system's error text.
    if (err == 0 && CUserIO::Get().ShowFolder(path))
        return;
    QString text;
    if (err != 0) {
        text = QString::fromStdString(SystemErrorText(err));
        // The path and the hint to refresh are added only when the error says the folder is gone.
        if (FolderIsGone(err))
            text += QStringLiteral("\n") + QString::fromUtf8(path) + tr("\n\nYour folderlist needs for refresh.");
    } else {
        text = tr("No file manager could show the folder.\n");
    }
    CUserIO::Get().MessageBox(text, tr("Explore folder"), CUserIO::iconWarning);
}

void CKVView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // The view builds no menu itself: whoever takes the signal shows one at this screen point.
    emit ContextMenuRequested(pEvent->globalPos());
}
