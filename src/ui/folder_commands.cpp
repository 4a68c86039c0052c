/*
 * Carries out the folder list view's commands: the clean options of one folder or of every
 * selected one, the desktop properties of one folder, and the refresh of the whole list. Each
 * command takes its rows and document from the view, asks through a dialog or CUserIO, and leaves
 * the change to the document. The long ones show progress in a CStatusMeter on the status pane
 * under a wait cursor. Dialogs live in their own blocks, so they are destroyed before the document
 * changes or the report is shown.
 */
#include "ui/folder_commands.h"

#include "model/kv_doc.h"
#include "model/list_refresh.h"
#include "ui/options/folder_property_sheet.h"
#include "ui/kv_view.h"
#include "ui/properties_dlg.h"
#include "ui/options/set_options_dlg.h"
#include "ui/status_meter.h"
#include "ui/wait_cursor.h"
#include "ui/qt_text.h"
#include "ui/user_io.h"

#include <QApplication>
#include <QCoreApplication>

namespace
{
// The commands' texts, in their own translation context.
struct FolderCommands
{
    Q_DECLARE_TR_FUNCTIONS(FolderCommands)
};

// The window side of the refresh: the meter (the rows follow the document).
class CRefreshSink : public CListRefresh::ISink
{
public:
    explicit CRefreshSink(CStatusMeter& meter) : m_meter(meter) {}

    void Paused(int) override { m_meter.ShowPaused(); }
    void Step() override { m_meter.Step(); }

private:
    CStatusMeter& m_meter;
};

// The refresh's question about a missing folder, in the "Refresh folder" window.
CListRefresh::Answer AskAboutMissingFolder(const QString& path, const QString& cause)
{
    // Yes, Yes to all and No map one to one, and any other answer cancels the refresh.
    switch (CUserIO::Get().AskRefreshFolder(path, cause)) {
    case CUserIO::ansYes:
        return CListRefresh::ansYes;
    case CUserIO::ansYesToAll:
        return CListRefresh::ansYesToAll;
    case CUserIO::ansNo:
        return CListRefresh::ansNo;
    default:
        return CListRefresh::ansCancel;
    }
}
} // namespace

void OnCleanOptions(CKVView& view)
{
    const QList<int> rows = view.GetSelectedRows();
    if (rows.isEmpty())
        return;
    CKVDoc* pDoc = view.GetDocument();
    // The sheet edits a copy of the first selected row's record. The list is untouched until
    // SetRecord, and the other selected rows are not used.
    CFolderData record = *pDoc->GetFolderList().GetAt(rows.first());
    int32_t nChanged = 0;
    {
        CFolderPropertySheet sheet(FolderCommands::tr("Folder's clean options"), record, &nChanged, view.window());
        sheet.exec();
    }
    // Apply followed by Cancel has stored too; the row's picture and comment follow the record.
    if (nChanged)
        pDoc->SetRecord(rows.first(), std::move(record));
}

void OnSetCleanOptions(CKVView& view, CStatusPane& pane)
{
    const QList<int> rows = view.GetSelectedRows();
    CFolderData scratch;
    {
        CSetOptionsDlg dlg(scratch, FolderCommands::tr("Set clean options for %1 selected folder(s)").arg(rows.size()),
                           view.window());
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    CWaitCursor wait;
    CStatusMeter meter(pane);
    meter.Start(int(rows.size()));
    // scratch starts as a default record that the dialog fills. The meter is sized to the number
    // of selected rows and is stepped through the callback.
    view.GetDocument()->SetCleanOptions(rows, scratch, [&meter] { meter.Step(); });
    meter.Stop();
}

void OnFolderProperties(CKVView& view)
{
    const QList<int> rows = view.GetSelectedRows();
    if (rows.isEmpty())
        return;
    CKVDoc* pDoc = view.GetDocument();
    const CFolderData& rec = *pDoc->GetFolderList().GetAt(rows.first());
    // A nonzero FolderError for the row stops the command before the desktop window opens.
    if (pDoc->FolderError(rows.first()) != 0) {
        CUserIO::Get().MessageBox(
            FolderCommands::tr("Folder '%1' is not exist.\nYour folderlist needs for refresh.").arg(ToQ(rec.GetPath())),
            FolderCommands::tr("Properties of folder"), CUserIO::iconWarning, CUserIO::btnOK);
        return;
    }
    ShowShellProperties(&view, std::string(rec.GetPath()));
}

void OnRefreshList(CKVView& view, CStatusPane& pane)
{
    const QString caption = FolderCommands::tr("Refresh folderlist");
    const int nFirst = CUserIO::Get().MessageBox(
        FolderCommands::tr("Delete the items automatically, if folder does not exist?"), caption,
        CUserIO::iconQuestion, CUserIO::btnYesNoCancel);
    // Only Yes passes true as the refresh's third argument, and No runs the refresh with false.
    // Cancel stops before anything changes.
    if (nFirst == CUserIO::ansCancel)
        return;
    CKVDoc* pDoc = view.GetDocument();
    QString report;
    {
        CWaitCursor wait;
        const QList<int> selected = view.GetSelectedRows();
        // A selection of more than one row is cleared before the refresh, while a single selected
        // row stays.
        if (selected.size() > 1)
            view.UnselectRows(selected);
        CStatusMeter meter(pane);
        meter.Start(pDoc->GetFolderList().GetCount());
        CRefreshSink sink(meter);
        CListRefresh refresh(*pDoc, sink, nFirst == CUserIO::ansYes, AskAboutMissingFolder);
        refresh.Run();
        meter.Stop();
        // The report is read inside the block, before the meter and the wait cursor go, and is
        // shown after them.
        report = refresh.GetReport();
    }
    CUserIO::Get().MessageBox(report, caption, CUserIO::iconInformation, CUserIO::btnOK);
}
