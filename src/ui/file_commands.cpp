/*
 * Carries out the main window's commands on the list, as a file and as a whole, for one CKVDoc.
 * The document does each step and reports an outcome code, and these commands turn the codes into
 * CUserIO boxes and questions. SaveModified gates New, Open and the recent or dropped files, and
 * it may itself run Save, which falls back to Save As while the document needs a name.
 * SaveDocument retries the document's save with one more override flag after each Yes. Add
 * manually keeps the last chosen folder between calls.
 */
#include "ui/file_commands.h"

#include "kv_version.h"
#include "platform/program_folder.h"
#include "platform/volumes.h"
#include "ui/user_io.h"

#include <QFileInfo>

namespace
{
QString FileBoxCaption()
{
    return QStringLiteral(KV_APP_CAPTION);
}
} // namespace

QStringList CFileCommands::FileFilters()
{
    return {tr("KV Files (*.kvl)"), tr("All Files (*)")};
}

// True lets the caller go on: the list is unmodified, the answer was No, or the answer was Yes and
// the save succeeded. Cancel, any other answer, or a refused or failed save give false.
bool CFileCommands::SaveModified()
{
    if (!m_doc.IsModified())
        return true;
    const int answer = CUserIO::Get().MessageBox(tr("Save changes to %1?").arg(m_doc.GetTitle()), FileBoxCaption(),
                                                  CUserIO::iconWarning, CUserIO::btnYesNoCancel);
    if (answer == CUserIO::ansYes)
        return OnFileSave();
    return answer == CUserIO::ansNo;
}

void CFileCommands::OnFileNew()
{
    if (SaveModified())
        m_doc.NewDocument();
}

// Only the two folder kinds name the path, and only the two owned-by-another kinds show m_uid. Any
// other kind reads as an owner that could not be checked.
QString CFileCommands::OwnerFaultText(const COwnerFault& fault)
{
    const QString path = QString::fromStdString(fault.m_strPath);
    switch (fault.m_nKind) {
    case COwnerFault::notOwned:
        return tr("It is owned by another user (%1).").arg(fault.m_uid);
    case COwnerFault::writable:
        return tr("Group or others may write it.");
    case COwnerFault::folderNotOwned:
        return tr("The folder %1 above it is owned by another user (%2).").arg(path).arg(fault.m_uid);
    case COwnerFault::folderWritable:
        return tr("The folder %1 above it may be written by other users.").arg(path);
    default:
        return tr("Its owner could not be checked.");
    }
}

// The chooser starts in the folder of the current list's path name. An empty answer means
// cancelled and leaves the list as it is.
void CFileCommands::OnFileOpen()
{
    if (!SaveModified())
        return;
    const QString path =
        CUserIO::Get().OpenFileName(tr("Open"), QFileInfo(m_doc.GetPathName()).path(), FileFilters());
    if (!path.isEmpty())
        OpenDocument(path);
}

bool CFileCommands::OpenWithQuestion(const QString& path)
{
    return SaveModified() && OpenDocument(path);
}

bool CFileCommands::OpenDocument(const QString& path)
{
    const CKVDoc::COpenResult opened = m_doc.OpenDocument(path);
    CUserIO& io = CUserIO::Get();
    // openNotFound, openNotOpened and openReadError end in false after their box. openDamaged
    // shows its warning but, like openDone, goes on to the restore and owner notes and returns
    // true.
    switch (opened.m_nOutcome) {
    case CKVDoc::openNotFound:
        io.MessageBox(tr("%1\nCannot find this file.\nPlease verify that the correct path and file name are given.")
                          .arg(path),
                      FileBoxCaption(), CUserIO::iconWarning);
        return false;
    case CKVDoc::openNotOpened:
    case CKVDoc::openReadError:
        io.MessageBox(tr("Failed to open document."), FileBoxCaption(), CUserIO::iconWarning);
        return false;
    case CKVDoc::openDamaged:
        io.MessageBox(tr("Can't read data from %1\nFile is not accessible or corrupted.")
                          .arg(QFileInfo(path).absoluteFilePath()),
                      FileBoxCaption(), CUserIO::iconWarning);
        break;
    case CKVDoc::openDone:
        break;
    }
    // These two notes are shown independently of each other and name the list by the document's
    // path name after the open. A damaged, restored list with an owner fault therefore shows three
    // boxes.
    if (opened.m_bRestored)
        io.MessageBox(tr("%1\nThe list was damaged by a save that did not end.\nIt was restored from "
                         "the copy kept before that save.")
                          .arg(m_doc.GetPathName()),
                      FileBoxCaption(), CUserIO::iconInformation);
    if (opened.m_ownerFault)
        io.MessageBox(tr("%1\n%2\nAnother user could replace this list, so an unattended event refuses "
                         "to run it.")
                          .arg(m_doc.GetPathName(), OwnerFaultText(opened.m_ownerFault)),
                      FileBoxCaption(), CUserIO::iconWarning);
    return true;
}

bool CFileCommands::SaveDocument(const QString& path)
{
    CUserIO& io = CUserIO::Get();
    // nAllowed collects the overrides the user agreed to, and each Yes tries the save again with
    // one more flag. Example: the first pass with 0 reports saveDocOwnerFault. Yes sets
    // saveOverOwnerFault, and the next pass reports saveDocChanged. Yes adds saveOverChanged, and
    // the third pass gives saveDocDone and true. A No at either question returns false.
    int nAllowed = 0;
    for (;;) {
        switch (m_doc.SaveDocument(path, nAllowed)) {
        case CKVDoc::saveDocDone:
            return true;
        case CKVDoc::saveDocOwnerFault:
            if (io.MessageBox(tr("%1\n%2\nAnother user could replace this list. Do you want to save it there "
                                 "anyway?")
                                  .arg(m_doc.GetPathName(), OwnerFaultText(m_doc.GetOwnerFault())),
                              FileBoxCaption(), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
                return false;
            nAllowed |= CKVDoc::saveOverOwnerFault;
            break;
        case CKVDoc::saveDocChanged:
            if (io.MessageBox(tr("%1\nThe file has been changed by another program since it was opened "
                                 "or saved.\nDo you want to overwrite it?")
                                  .arg(m_doc.GetPathName()),
                              FileBoxCaption(), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
                return false;
            nAllowed |= CKVDoc::saveOverChanged;
            break;
        case CKVDoc::saveDocInvalidName:
            io.MessageBox(tr("Invalid filename."), FileBoxCaption(), CUserIO::iconWarning);
            return false;
        case CKVDoc::saveDocFailed:
            io.MessageBox(tr("Failed to save document."), FileBoxCaption(), CUserIO::iconWarning);
            return false;
        }
    }
}

bool CFileCommands::OnFileSave()
{
    // A file that could not be read is never written over without asking.
    if (m_doc.NeedsName())
        return OnFileSaveAs();
    return SaveDocument(m_doc.GetPathName());
}

bool CFileCommands::OnFileSaveAs()
{
    const QString pathName = m_doc.GetPathName();
    // An unsaved list suggests its title plus .kvl, so a title of Work gives Work.kvl. A saved
    // list suggests its own path.
    const QString suggested = pathName.isEmpty() ? m_doc.GetTitle() + QStringLiteral(".kvl") : pathName;
    const QString path = CUserIO::Get().SaveFileName(tr("Save As"), suggested, FileFilters(), QStringLiteral("kvl"));
    return !path.isEmpty() && SaveDocument(path);
}

void CFileCommands::OnAddManually()
{
    CUserIO& io = CUserIO::Get();
    // An empty answer means cancelled. m_strLastChosen is set before the checks below, so the
    // chooser opens next time even at a folder that was refused.
    const std::string path = io.ChooseFolder(tr("Select folder:"), m_strLastChosen);
    if (path.empty())
        return;
    m_strLastChosen = path;
    if (IsProgramFolder(path)) {
        io.MessageBox(tr("You can not add Kelvane's folder."), tr("Attention"), CUserIO::iconWarning);
        return;
    }
    // A path whose drive type is anything but driveUnknown is treated as a root, and only Yes lets
    // it through.
    if (GetDriveType(path) != driveUnknown &&
        io.MessageBox(tr("This root directory. Using the root directory strongly not recommended.\n"
                         "Are You sure that want to clean the root directory?"),
                      tr("Attention"), CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return;
    m_doc.BeginAdding();
    AddFolder(m_doc, path, tr("\nAre You sure to continue anyway?"), tr("Add New Folder"), true);
}

// Any outcome of the first add other than addDone leads to the question. After a Yes, the second
// call passes true to add the folder anyway, and the method returns true.
bool CFileCommands::AddFolder(CKVDoc& doc, const std::string& strPath, const QString& continueQuestion,
                              const QString& caption, bool bMakeCurrent)
{
    if (doc.AddFolder(strPath, bMakeCurrent) == CKVDoc::addDone)
        return true;
    if (CUserIO::Get().MessageBox(tr("Folder already exist:\n") + QString::fromUtf8(strPath) + continueQuestion,
                                  caption, CUserIO::iconQuestion, CUserIO::btnYesNo) != CUserIO::ansYes)
        return false;
    doc.AddFolder(strPath, bMakeCurrent, true);
    return true;
}

void CFileCommands::OnRemoveAll()
{
    const int answer = CUserIO::Get().MessageBox(tr("All folders will be removed from folderlist.\nAre You Sure?"),
                                                 tr("Delete All Folders"), CUserIO::iconQuestion,
                                                 CUserIO::btnYesNo);
    if (answer == CUserIO::ansYes)
        m_doc.RemoveAll();
}
