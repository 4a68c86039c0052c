#pragma once

#include "model/kv_doc.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <string>

// The main window's commands on the folder list as a file and as a whole: New, Open, Save,
// Save As, the recent and dropped files, Add manually and Remove all. The document does the
// work and says what happened; these ask the questions before and after it through CUserIO
// and show its outcome in the program's boxes.
class CFileCommands
{
    Q_DECLARE_TR_FUNCTIONS(CFileCommands)

public:
    explicit CFileCommands(CKVDoc& doc) : m_doc(doc) {}
    CKVDoc& GetDocument() const { return m_doc; }

    // Each asks "Save changes to %1?" first where the list is modified.
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    // Recent files and dropped files: the question, then the open.
    bool OpenWithQuestion(const QString& path);
    // Asks about unsaved changes; false when the command should stop.
    bool SaveModified();

    // Opens the list without the question (start-up), saying why where it fails; false when
    // the file could not be opened: the list is then unchanged, or new after a read error.
    bool OpenDocument(const QString& path);
    // Saves under path; false (after its box) when the old file had to be kept.
    bool SaveDocument(const QString& path);

    void OnAddManually();
    void OnRemoveAll();

    // Adds a record for the folder to doc; where the list holds it already, first asks
    // "Folder already exist" with this continuation and caption. False when the user declined.
    static bool AddFolder(CKVDoc& doc, const std::string& strPath, const QString& continueQuestion,
                          const QString& caption, bool bMakeCurrent);

    static QStringList FileFilters();
    // Why another user could replace a list, in the window's language.
    static QString OwnerFaultText(const COwnerFault& fault);

private:
    CKVDoc& m_doc;
    // The bytes of the folder chosen last in Add manually, where its chooser starts next time.
    std::string m_strLastChosen;
};
