/*
 * Searches one chosen volume for folders by name on a worker and lets the user add found folders
 * to the document. OnFind checks the name and drive, locks the inputs and starts the run.
 * OnSearchEvent only buffers each event, and ShowReports moves the buffer into the table whenever
 * the run asks for a show. When the worker ends, FinishSearch restores the controls and writes the
 * count. Each row keeps the folder's raw path bytes under kPathRole; AddRow hands these to the
 * document and removes the row it added.
 */
#include "ui/search/find_folder_dlg.h"

#include "model/kv_doc.h"
#include "ui/file_commands.h"
#include "ui/search/drive_icon.h"
#include "ui/user_io.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// A row's path as the search found it: the bytes of a name need not be UTF-8.
constexpr int kPathRole = Qt::UserRole;
} // namespace

// The run delivers each worker event to OnSearchEvent and calls ShowReports for a show, with
// kSearchShowIntervalMs as its interval; m_failures is built first because the run's hooks use it.
CFindFolderDlg::CFindFolderDlg(CKVDoc* pDoc, std::vector<CVolume> volumes, QWidget* pParent)
    : CBusyDialog(pParent), m_pDoc(pDoc), m_volumes(std::move(volumes)),
      m_folderIcon(ThemeIcon("folder", ":/icons/folder.svg")),
      m_failures(
          this, [](int) { return tr("No matchs found."); }, tr("Find"), CUserIO::iconInformation),
      m_run(
          this, kSearchShowIntervalMs, [this](const CFolderSearchEvent& event) { OnSearchEvent(event); },
          [this] { ShowReports(); })
{
    // The status line shows the folder entered last; a folder that cannot be listed goes to
    // the listing failures (the first one a box, asked from the worker).
    m_run.SetLatestOnly([](const CFolderSearchEvent& e) { return std::holds_alternative<CSearchEntering>(e); });
    m_run.SetAskedOnWorker([this](const CFolderSearchEvent& e) { return m_failures.Take(e, m_run.StopFlag()); });
    setWindowTitle(tr("Find folder"));
    const auto button = [this](const QString& text, const char* name) {
        auto* p = new QPushButton(text, this);
        p->setObjectName(QLatin1String(name));
        return p;
    };
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("name"));
    m_pDrives = new QComboBox(this);
    m_pDrives->setObjectName(QStringLiteral("drives"));
    // Items follow m_volumes order, so a combo index is also an index into m_volumes, as OnFind
    // and OnDriveChosen assume.
    for (const CVolume& v : m_volumes) {
        m_pDrives->addItem(DriveIcon(v.m_nType), QString::fromUtf8(v.m_strName));
    }
    m_pWholeWord = new QCheckBox(tr("Word wholly"), this);
    m_pWholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_pNoMatchCase = new QCheckBox(tr("No math case"), this);
    m_pNoMatchCase->setObjectName(QStringLiteral("noMatchCase"));
    m_pFind = button(tr("Find"), "find");
    m_pFind->setDefault(true);
    m_pStop = button(tr("Stop"), "stop");
    m_pStatus1 = new QLabel(tr("Found:"), this);
    m_pStatus1->setObjectName(QStringLiteral("status1"));
    m_pStatus2 = new QLabel(QStringLiteral("0"), this);
    m_pStatus2->setObjectName(QStringLiteral("status2"));
    // An ignored horizontal size hint keeps a long folder path in the status line from widening
    // the dialog.
    m_pStatus2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One column "Folder" with grid lines; the header only names it.
    m_pResults = new QTableWidget(0, 1, this);
    m_pResults->setObjectName(QStringLiteral("results"));
    m_pResults->setAccessibleName(tr("Found folders"));
    m_pResults->setHorizontalHeaderLabels({tr("Folder")});
    m_pResults->horizontalHeader()->setSectionsClickable(false);
    m_pResults->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pResults->horizontalHeader()->setStretchLastSection(true);
    m_pResults->verticalHeader()->setVisible(false);
    m_pResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    m_pResults->verticalHeader()->setDefaultSectionSize(m_pResults->fontMetrics().lineSpacing() + 6);
    m_pResults->setShowGrid(true);
    m_pResults->setWordWrap(false);
    // Middle eliding keeps both the root and the folder's own name visible when a path is too long
    // for the column.
    m_pResults->setTextElideMode(Qt::ElideMiddle);
    m_pResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // OnRemove and OnAddSelected act on every row whose item is selected, so several rows may be
    // picked at once.
    m_pResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pResults->setMinimumSize(370, 200);
    m_pAddAll = button(tr("Add all"), "addAll");
    m_pAddSelected = button(tr("Add selected"), "addSelected");
    m_pRemove = button(tr("Remove"), "remove");
    m_pRemoveAll = button(tr("Remove all"), "removeAll");
    m_pClose = button(tr("Close"), "close");

    // The fields, then beside them the buttons: Tab goes down the fields first.
    auto* pFields = new QGridLayout;
    auto* pNameLabel = new QLabel(tr("&Named:"), this);
    pNameLabel->setBuddy(m_pName);
    pFields->addWidget(pNameLabel, 0, 0);
    pFields->addWidget(m_pName, 0, 1);
    auto* pDrivesLabel = new QLabel(tr("&Look in:"), this);
    pDrivesLabel->setBuddy(m_pDrives);
    pFields->addWidget(pDrivesLabel, 1, 0);
    pFields->addWidget(m_pDrives, 1, 1);
    auto* pChecks = new QHBoxLayout;
    pChecks->addWidget(m_pWholeWord);
    pChecks->addWidget(m_pNoMatchCase);
    pFields->addLayout(pChecks, 2, 1);
    auto* pSearchButtons = new QVBoxLayout;
    pSearchButtons->addWidget(m_pFind);
    pSearchButtons->addWidget(m_pStop);
    pSearchButtons->addStretch();
    auto* pGrid = new QHBoxLayout;
    pGrid->addLayout(pFields, 1);
    pGrid->addLayout(pSearchButtons);
    auto* pStatus = new QHBoxLayout;
    pStatus->addWidget(m_pStatus1);
    pStatus->addWidget(m_pStatus2, 1);
    pStatus->addWidget(m_failures.DetailsButton());
    auto* pButtons = new QVBoxLayout;
    for (QPushButton* p : {m_pAddAll, m_pAddSelected, m_pRemove, m_pRemoveAll})
        pButtons->addWidget(p);
    pButtons->addStretch();
    pButtons->addWidget(m_pClose);
    auto* pLower = new QHBoxLayout;
    pLower->addWidget(m_pResults, 1);
    pLower->addLayout(pButtons);
    auto* pMain = new QVBoxLayout(this);
    pMain->addLayout(pGrid);
    pMain->addLayout(pStatus);
    pMain->addLayout(pLower, 1);

    // With no volumes the combo stays disabled with no current index, and OnFind then ends without
    // a message.
    if (m_volumes.empty())
        m_pDrives->setEnabled(false);
    SelectFirstFixed();
    m_pNoMatchCase->setChecked(true);
    m_pStop->setEnabled(false);
    UpdateResultButtons();
    // The folders added while the dialog is open are selected together, and alone.
    m_pDoc->BeginAdding();

    // activated fires only on the user's choice, not on setCurrentIndex, so SelectFirstFixed's own
    // selections never ask the drive-type question.
    connect(m_pDrives, &QComboBox::activated, this, &CFindFolderDlg::OnDriveChosen);
    connect(m_pFind, &QPushButton::clicked, this, &CFindFolderDlg::OnFind);
    // Stop only raises the flag that the search is given; once the run ends, FinishSearch adds "
    // (user break)" because the run reports it stopped.
    connect(m_pStop, &QPushButton::clicked, this, [this] { m_run.StopFlag() = 1; });
    connect(m_pRemove, &QPushButton::clicked, this, &CFindFolderDlg::OnRemove);
    connect(m_pRemoveAll, &QPushButton::clicked, this, &CFindFolderDlg::OnRemoveAll);
    connect(m_pAddAll, &QPushButton::clicked, this, &CFindFolderDlg::OnAddAll);
    connect(m_pAddSelected, &QPushButton::clicked, this, &CFindFolderDlg::OnAddSelected);
    // Close rejects, which is the result Open takes as a normal end.
    connect(m_pClose, &QPushButton::clicked, this, &CFindFolderDlg::reject);
}

CFindFolderDlg::~CFindFolderDlg() = default;

void CFindFolderDlg::showEvent(QShowEvent* pEvent)
{
    CBusyDialog::showEvent(pEvent);
    // "Named:" takes the focus once the dialog stands, not before: Qt 6.4's Wayland plugin
    // ends the program when a modal dialog is mapped with a line edit already focused.
    QTimer::singleShot(0, m_pName, [this] { m_pName->setFocus(); });
}

void CFindFolderDlg::Open(CKVDoc* pDoc, QWidget* pParent)
{
    CFindFolderDlg dlg(pDoc, GetMountedVolumes(), pParent);
    // Close (the cancel result) is the one way out: any other result means the dialog
    // could not run (exec gives -1 when it cannot start its loop).
    if (dlg.exec() != QDialog::Rejected)
        CUserIO::Get().MessageBox(tr("Error while adding the new folder."), tr("Error"), CUserIO::iconWarning);
}

// Prefers the first fixed drive, else the first volume, else no selection: types [removable,
// fixed, fixed] select index 1, and [remote] selects 0.
void CFindFolderDlg::SelectFirstFixed()
{
    for (size_t i = 0; i < m_volumes.size(); ++i) {
        if (m_volumes[i].m_nType == driveFixed) {
            m_pDrives->setCurrentIndex(int(i));
            return;
        }
    }
    m_pDrives->setCurrentIndex(m_volumes.empty() ? -1 : 0);
}

void CFindFolderDlg::OnDriveChosen(int nIndex)
{
    if (nIndex < 0 || size_t(nIndex) >= m_volumes.size())
        return;
    QString sentence;
    switch (m_volumes[size_t(nIndex)].m_nType) {
    case driveUnknown:
        sentence = tr("The drive type cannot be determined.");
        break;
    case driveRemovable:
        sentence = tr("The disk can be removed from the drive.");
        break;
    case driveRemote:
        sentence = tr("The drive is a remote (network) drive.");
        break;
    case driveCdRom:
        sentence = tr("The drive is a CD-ROM drive.");
        break;
    case driveRamDisk:
        sentence = tr("The drive is a RAM disk.");
        break;
    // A fixed drive leaves the sentence empty, so it is taken without a question.
    case driveFixed:
        break;
    }
    // Answering No returns to the first fixed drive, or with none to the first volume, which may
    // be the type just warned about; no new question follows, since setCurrentIndex emits no
    // activated.
    if (!sentence.isEmpty() &&
        CUserIO::Get().MessageBox(sentence + tr("\nAre you sure to continue?"), tr("Warning"), CUserIO::iconQuestion,
                                  CUserIO::btnYesNo) != CUserIO::ansYes) {
        SelectFirstFixed();
        return;
    }
    m_pName->setFocus();
}

void CFindFolderDlg::OnFind()
{
    CUserIO& io = CUserIO::Get();
    // Every path below ends in FinishSearch, which calls m_failures.End, so each Begin is matched
    // by one End.
    m_failures.Begin();
    // Declining keeps the old rows; FinishSearch then shows their count again.
    if (m_pResults->rowCount() > 0 &&
        io.MessageBox(tr("The result of previous search will be deleted.\nContinue any way?"),
                      tr("Previous result"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return FinishSearch();
    // The table is emptied before the name checks, so a refused name leaves "Found: 0".
    m_pResults->setRowCount(0);
    const QString name = m_pName->text();
    QString refusal;
    if (name.isEmpty())
        refusal = tr("You must type a foldername");
    else if (name.contains(QLatin1Char('\\')))
        refusal = tr("Wrong character for the folder name.\nIf You want find on network drive, map the drive first.");
    else if (name.contains(QRegularExpression(QStringLiteral("[/,;*?<>|]"))))
        refusal = tr("Wrong character for the foldername.\nA foldername cannot contain any of the following "
                     "characters:\n   / : * ? < > |");
    // A missing drive (index -1) refuses with no box.
    if (!refusal.isEmpty() || m_pDrives->currentIndex() < 0) {
        if (!refusal.isEmpty())
            io.MessageBox(refusal, tr("Incorrect name"), CUserIO::iconWarning);
        return FinishSearch();
    }
    // With the table empty, this disables the four result buttons for the whole run.
    UpdateResultButtons();
    m_pStatus1->setText(tr("Search in:"));
    m_pStatus2->clear();
    // The drive combo is disabled too; FinishSearch enables it again only when volumes exist.
    for (QWidget* p : std::initializer_list<QWidget*>{m_pFind, m_pClose, m_pWholeWord, m_pNoMatchCase, m_pName,
                                                      m_pDrives})
        p->setEnabled(false);
    m_pStop->setEnabled(true);
    m_pStop->setFocus();

    // The worker gets copies of the root, the UTF-8 name and the options, so it reads no widget
    // while it runs.
    const std::string strRoot = m_volumes[size_t(m_pDrives->currentIndex())].m_strRoot;
    const std::string strName = name.toStdString();
    const bool bWhole = m_pWholeWord->isChecked();
    const bool bIgnoreCase = m_pNoMatchCase->isChecked();
    m_run.Start(
        [this, strRoot, strName, bWhole, bIgnoreCase](CWorkerSink<CFolderSearchEvent>* pSink) {
            SearchFolders(strRoot, strName, bWhole, bIgnoreCase, m_run.StopFlag(), *pSink);
        },
        [this] {
            // On the worker's end, the controls and count are restored first, then WorkerEnded is
            // emitted.
            FinishSearch();
            emit WorkerEnded();
        });
}

void CFindFolderDlg::OnSearchEvent(const CFolderSearchEvent& event)
{
    // Every found path is buffered; of entering events only the latest path is kept, as the status
    // shows one folder.
    if (const auto* pFound = std::get_if<CFolderFound>(&event)) {
        m_unshownFound.push_back(pFound->m_strPath);
    } else if (const auto* pEntering = std::get_if<CSearchEntering>(&event)) {
        m_strStatus = pEntering->m_strPath;
        m_bNewStatus = true;
    }
    // The table is not touched here; ShowReports moves what gathered in one batch.
    m_run.ShowSoon();
}

void CFindFolderDlg::ShowReports()
{
    // The status text is rewritten only when an entering event arrived since the last show.
    if (m_bNewStatus) {
        m_bNewStatus = false;
        m_pStatus2->setText(QString::fromUtf8(m_strStatus));
    }
    int nRow = m_pResults->rowCount();
    // The row count grows once per batch: 3 rows and 2 buffered paths give 5 rows, filled at 3 and
    // 4.
    m_pResults->setRowCount(nRow + int(m_unshownFound.size()));
    for (const std::string& s : m_unshownFound) {
        auto* pItem = new QTableWidgetItem(m_folderIcon, QString::fromUtf8(s));
        // AddRow reads these bytes, not the displayed text, so the document gets the path exactly
        // as found.
        pItem->setData(kPathRole, QByteArray::fromStdString(s));
        m_pResults->setItem(nRow++, 0, pItem);
    }
    m_unshownFound.clear();
}

void CFindFolderDlg::FinishSearch()
{
    m_pStatus1->setText(tr("Found:"));
    // The count reads, for example, "12 (user break)", followed by whatever m_failures.End
    // returns.
    QString count = QString::number(m_pResults->rowCount());
    if (m_run.Stopped())
        count += tr(" (user break)");
    count += m_failures.End();
    m_pStatus2->setText(count);
    // Focus goes to the first found row, or back to Find when nothing was found.
    if (m_pResults->rowCount() > 0) {
        m_pResults->setCurrentCell(0, 0);
        m_pResults->setFocus();
    } else {
        m_pFind->setFocus();
    }
    for (QWidget* p : std::initializer_list<QWidget*>{m_pFind, m_pClose, m_pWholeWord, m_pNoMatchCase, m_pName})
        p->setEnabled(true);
    m_pDrives->setEnabled(!m_volumes.empty());
    m_pStop->setEnabled(false);
    UpdateResultButtons();
}

void CFindFolderDlg::UpdateResultButtons()
{
    const bool bRows = m_pResults->rowCount() > 0;
    for (QPushButton* p : {m_pAddAll, m_pAddSelected, m_pRemove, m_pRemoveAll})
        p->setEnabled(bRows);
}

void CFindFolderDlg::OnRemove()
{
    if (m_pResults->selectedItems().isEmpty()) {
        CUserIO::Get().MessageBox(tr("No folders were selected."), tr("Remove selected"), CUserIO::iconInformation);
        return;
    }
    // i advances only past a kept row, because removing row i moves the next row into i. With rows
    // 1 and 2 selected out of 0..3: row 1 is removed, then the old row 2 at index 1, then the old
    // row 3 at index 1 is kept.
    for (int i = 0; i < m_pResults->rowCount();) {
        if (m_pResults->item(i, 0)->isSelected()) {
            m_pResults->removeRow(i);
            // The count under the table follows each removal.
            m_pStatus2->setText(QString::number(m_pResults->rowCount()));
        } else {
            ++i;
        }
    }
    UpdateResultButtons();
    if (m_pResults->rowCount() == 0)
        m_pFind->setFocus();
}

void CFindFolderDlg::OnRemoveAll()
{
    // No confirmation is asked; the table and the count go to zero.
    m_pResults->setRowCount(0);
    m_pStatus2->setText(QStringLiteral("0"));
    UpdateResultButtons();
    m_pFind->setFocus();
}

bool CFindFolderDlg::AddRow(int nRow, const QString& caption)
{
    // The raw path bytes of the row, not its shown text.
    const std::string strPath = m_pResults->item(nRow, 0)->data(kPathRole).toByteArray().toStdString();
    // A declined folder keeps its row, and false is returned.
    if (!CFileCommands::AddFolder(*m_pDoc, strPath, tr("\nContinue anyway?"), caption, false))
        return false;
    // The added row leaves the table, so a second Add All does not add it again.
    m_pResults->removeRow(nRow);
    return true;
}

void CFindFolderDlg::OnAddAll()
{
    // i advances only when a row stays; an added row is removed and the next one slides into i.
    for (int i = 0; i < m_pResults->rowCount();) {
        if (!AddRow(i, tr("Add All Folders")))
            ++i;
    }
    m_pStatus2->setText(QString::number(m_pResults->rowCount()));
    UpdateResultButtons();
}

void CFindFolderDlg::OnAddSelected()
{
    if (m_pResults->selectedItems().isEmpty()) {
        CUserIO::Get().MessageBox(tr("No folders were selected."), tr("Add selected"), CUserIO::iconInformation);
        return;
    }
    for (int i = 0; i < m_pResults->rowCount();) {
        // AddRow runs only for selected rows; an added row is removed, so i stays to check the row
        // that moved up.
        if (m_pResults->item(i, 0)->isSelected() && AddRow(i, tr("Add Selected"))) {
            m_pStatus2->setText(QString::number(m_pResults->rowCount()));
            continue;
        }
        ++i;
    }
    UpdateResultButtons();
    if (m_pResults->rowCount() == 0)
        m_pFind->setFocus();
}
