// The file commands over the folder list document: open, save, the damaged-file state, add
// and remove, and the unsaved-changes question, with the main window that shows it.
#include "ui/ui_test_main.h"

#include "model/kv_doc.h"
#include "ui/file_commands.h"
#include "platform/safe_file.h"
#include "platform/program_folder.h"
#include "support/test_helpers.h"
#include "support/scripted_user_io.h"
#include "support/special_files.h"
#include "ui/command_ids.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/next_modal.h"
#include "ui/folder_chooser_dlg.h"
#include "ui/qt_user_io.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QSignalSpy>
#include <csignal>
#include <optional>
#include <sys/resource.h>

// All test functions share one temporary folder, m_dir, for the object's lifetime. Most tests
// install a CScriptedUserIO and then check the boxes it recorded in m_boxes, the answers it was
// given, and the names it suggested.
class CFileCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names are not unique per test (keep.kvl, cut.kvl and shared.kvl each come up twice). Each
    // test writes its file before opening it, so nothing carries over.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // A file of zero bytes counts as a valid empty list. It opens with no box, takes its file name
    // as title and is not modified.
    void zeroLengthFileIsAnEmptyListWithoutBox()
    {
        CScriptedUserIO io;
        QFile f(Path("empty.kvl"));
        // Opening for writing and closing at once leaves a file of exactly 0 bytes.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(Path("empty.kvl")));
        QCOMPARE(doc.GetFolderList().GetCount(), 0);
        QVERIFY(io.m_boxes.isEmpty());
        QCOMPARE(doc.GetTitle(), QStringLiteral("empty.kvl"));
        QVERIFY(!doc.IsModified());
    }

    // A damaged list still opens (OpenDocument returns true), but with one warning box, an empty
    // list, an unmodified document and Save disabled.
    void damagedFileBoxStateAndSaveReplacingIt()
    {
        CScriptedUserIO io;
        const QString path = Path("damaged.kvl");
        WriteListFile(path, {"/tmp/a", "/tmp/b", "/tmp/c"});
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Cutting the last 10 bytes off a three-folder list makes the read fail partway
            // through.
            QVERIFY(f.resize(f.size() - 10));
        }
        CKVDoc doc;
        CMainFrame frame(&doc);
        CFileCommands& files = frame.GetFileCommands();
        QVERIFY(files.OpenDocument(path));
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text,
                 QStringLiteral("Can't read data from %1\nFile is not accessible or corrupted.").arg(path));
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Kelvane v2.0"));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        QCOMPARE(doc.GetFolderList().GetCount(), 0);
        QCOMPARE(frame.GetView()->GetRowCount(), 0);
        QVERIFY(!doc.IsModified());
        QCOMPARE(frame.windowTitle(), QStringLiteral("damaged.kvl - Kelvane"));
        // Save stays disabled because the damaged file is not taken as the list; see NeedsName()
        // in the document test below.
        QVERIFY(!frame.GetAction(KVCmd::FileSave)->isEnabled());

    }

    // A file that could not be read is never written over without asking: its Save goes
    // through Save As with its name suggested, and it stays out of the recent list.
    void unreadableFileIsNotOverwrittenBySave_data()
    {
        QTest::addColumn<bool>("bText");
        QTest::newRow("damaged list") << false;
        QTest::newRow("text file named .kvl") << true;
    }
    // Both a cut list and a text file that merely ends in .kvl must go through the same
    // unreadable-file path.
    void unreadableFileIsNotOverwrittenBySave()
    {
        QFETCH(bool, bText);
        CScriptedUserIO io;
        const QString path = Path(bText ? "readme.kvl" : "cut.kvl");
        if (bText) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Kelvane cleans folders.\nRead this first.\n");
        } else {
            WriteListFile(path, {"/tmp/a", "/tmp/b", "/tmp/c"});
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() - 10));
        }
        QByteArray before;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            before = f.readAll();
        }
        CKVDoc doc;
        CMainFrame frame(&doc);
        CFileCommands& files = frame.GetFileCommands();
        const QStringList recentBefore = frame.GetRecentFiles().Files();
        QVERIFY(files.OpenDocument(path));
        QCOMPARE(io.m_boxes.size(), 1);
        QVERIFY(io.m_boxes[0].text.endsWith("\nFile is not accessible or corrupted."));
        QCOMPARE(frame.windowTitle(), QFileInfo(path).fileName() + " - Kelvane");
        // An unreadable file must not be added to the recent files.
        QCOMPARE(frame.GetRecentFiles().Files(), recentBefore);

        io.SetNextFolder(m_dir.path() + "/one");
        // Adding a folder marks the document modified, which is what enables Save.
        files.OnAddManually();
        QVERIFY(frame.GetAction(KVCmd::FileSave)->isEnabled());
        // Save asks for a name; cancelled, nothing is written.
        QVERIFY(!files.OnFileSave());
        // The cancelled Save As was offered the file's own path as its suggestion.
        QCOMPARE(io.m_saveSuggestions, QStringList{path});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(doc.IsModified());
        // The same name chosen on purpose writes the list there.
        io.SetNextFileName(path);
        QVERIFY(files.OnFileSave());
        QCOMPARE(ReadListFile(path), QStringList{m_dir.path() + "/one"});
        // Only after a deliberate save does the path enter the recent list, and it goes in at the
        // top.
        QCOMPARE(frame.GetRecentFiles().Files().value(0), path);
        // From then on Save writes without asking.
        io.SetNextFolder(m_dir.path() + "/two");
        files.OnAddManually();
        QVERIFY(files.OnFileSave());
        // Still two suggestions: one from the cancelled save and one from the save by name. The
        // third save asked for nothing.
        QCOMPARE(io.m_saveSuggestions.size(), 2);
    }

    void openMissingFileKeepsTheList()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CFileCommands files(doc);
        WriteListFile(Path("keep.kvl"), {"/x"});
        QVERIFY(files.OpenDocument(Path("keep.kvl")));
        // A failed open returns false with one box and leaves the previous list and its path in
        // place.
        QVERIFY(!files.OpenDocument(Path("missing.kvl")));
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text,
                 Path("missing.kvl") +
                     "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        QCOMPARE(doc.GetPathName(), Path("keep.kvl"));
    }

    void saveAndReopenRoundTrip()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CFileCommands files(doc);
        doc.NewDocument();
        QCOMPARE(doc.GetTitle(), QStringLiteral("Untitled"));
        for (const char* name : {"/srv/a", "/srv/b"}) {
            io.SetNextFolder(name);
            files.OnAddManually();
        }
        io.SetNextFileName(Path("round.kvl"));
        // The round trip runs through CKVDoc alone, with no window, and must not raise a single
        // box.
        QVERIFY(files.OnFileSave()); // untitled: Save is Save As
        QVERIFY(!doc.IsModified());
        QCOMPARE(doc.GetTitle(), QStringLiteral("round.kvl"));
        CKVDoc other;
        QVERIFY(other.OpenDocument(Path("round.kvl")).Opened());
        QCOMPARE(other.GetFolderList().GetCount(), 2);
        // GetAt(1) is the second folder added, which shows that the order is kept through save and
        // reopen.
        QCOMPARE(other.GetFolderList().GetAt(1)->GetPath(), std::string_view("/srv/b"));
        QVERIFY(io.m_boxes.isEmpty());
    }

    // Save checks that the list on disk is still the one opened or saved here: a list
    // another program saved meanwhile is overwritten only after Yes; after No the file
    // keeps what the other program wrote and the window's list stays unsaved.
    void saveAsksBeforeOverwritingAListChangedOnDisk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes overwrites") << int(CUserIO::ansYes);
        QTest::newRow("no keeps the file") << int(CUserIO::ansNo);
    }
    void saveAsksBeforeOverwritingAListChangedOnDisk()
    {
        QFETCH(int, answer);
        CScriptedUserIO io;
        const QString path = Path("shared.kvl");
        WriteListFile(path, {"/srv/a"});
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(path));
        io.SetNextFolder("/srv/mine");
        files.OnAddManually();
        // Unchanged on disk: saved without a question.
        QVERIFY(files.OnFileSave());
        QVERIFY(io.m_boxes.isEmpty());
        // This stands in for another program rewriting the file between two saves.
        WriteListFile(path, {"/srv/a", "/srv/theirs"});
        io.SetNextFolder("/srv/mine2");
        files.OnAddManually();
        io.SetNextAnswer(answer);
        // OnFileSave reports success only when the user answers Yes. After No, nothing is written.
        QCOMPARE(files.OnFileSave(), answer == CUserIO::ansYes);
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, path + "\nThe file has been changed by another program since it was opened or "
                                            "saved.\nDo you want to overwrite it?");
        QCOMPARE(io.m_boxes[0].buttons, CUserIO::btnYesNo);
        QCOMPARE(doc.IsModified(), answer != CUserIO::ansYes);
        CKVDoc other;
        QVERIFY(other.OpenDocument(path).Opened());
        // Yes writes the document's three folders: /srv/a, /srv/mine, /srv/mine2. No leaves the
        // other program's two folders, /srv/a and /srv/theirs. That is why entry 1 reads /srv/mine
        // in one case and /srv/theirs in the other.
        QCOMPARE(other.GetFolderList().GetCount(), answer == CUserIO::ansYes ? 3 : 2);
        QCOMPARE(other.GetFolderList().GetAt(1)->GetPath(),
                 std::string_view(answer == CUserIO::ansYes ? "/srv/mine" : "/srv/theirs"));
    }

    // A save that cannot be written is reported and leaves the old list whole: writes
    // that fail partway (past a file size limit), a full file system, and the same
    // partway failure where the folder allows no temporary file, so the list is written
    // in place (as nobody, who may write the list but not its folder).
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("bFull");
        QTest::addColumn<bool>("bUnprivileged");
        QTest::newRow("write fails partway") << "partway" << false << false;
        QTest::newRow("full file system") << "full" << true << false;
        QTest::newRow("folder not writable, write fails partway") << "locked" << false << true;
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, folder);
        QFETCH(bool, bFull);
        QFETCH(bool, bUnprivileged);
        CScriptedUserIO io;
        const QString path = Path(folder + "/old.kvl");
        // A small tmpfs is mounted only for the full file system row. The other rows use a plain
        // folder.
        std::optional<CSmallTmpfs> fs;
        if (bFull) {
            fs.emplace(Path(folder).toStdString(), 64);
            // Mounting can be refused by the environment, so the row is skipped and not failed.
            if (!fs->IsMounted())
                QSKIP("mounting a tmpfs is not allowed here");
        } else {
            QVERIFY(QDir().mkpath(Path(folder)));
        }
        WriteListFile(path, {"/old"});
        if (bFull)
            QVERIFY(fs->FillUp(0));
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(path));
        // The 200 paths share a 29-character prefix, so they come to more than 5800 characters.
        // That alone passes the 4096-byte limit set below.
        for (int i = 0; i < 200; ++i) {
            io.SetNextFolder(QStringLiteral("/new/folder/with/a/long/name/%1").arg(i));
            files.OnAddManually();
        }
        const auto save = [&] {
            // Writes past 4 KiB fail while the save runs.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit old;
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            // The full file system row keeps the current limit, because there the disk itself is
            // what fails.
            small.rlim_cur = bFull ? old.rlim_cur : 4096;
            setrlimit(RLIMIT_FSIZE, &small);
            const bool bSaved = files.OnFileSave();
            // The old limit is restored right after the save, so the test's own reads and later
            // writes are not cut.
            setrlimit(RLIMIT_FSIZE, &old);
            // The outcome and every box text are folded into one string. RunUnprivileged returns
            // the same kind of string, so both branches are compared the same way.
            QString seen = QStringLiteral("saved=%1 modified=%2").arg(bSaved).arg(doc.IsModified());
            for (const auto& box : io.m_boxes)
                seen += "\n" + box.text;
            return seen.toStdString();
        };
        std::string seen;
        if (bUnprivileged) {
            // Only root can hand the list over to nobody, so other users skip this row.
            if (geteuid() != 0)
                QSKIP("needs root to hand the list to nobody");
            // Mode 0755 lets others enter and read the temporary folder but not write to it.
            QCOMPARE(chmod(m_dir.path().toLocal8Bit().constData(), 0755), 0);
            seen = RunUnprivileged(path.toStdString(), save);
            if (seen == kNoUnprivilegedRun)
                QSKIP("no unprivileged run possible");
        } else {
            seen = save();
        }
        // The exact string expected: not saved, still modified, and exactly one box.
        QCOMPARE(QString::fromStdString(seen), QStringLiteral("saved=0 modified=1\nFailed to save document."));
        QCOMPARE(ReadListFile(path), QStringList{"/old"});
        // filter() matches substrings, so a leftover temporary whose name contains old.kvl, hidden
        // ones included, would make this list longer than one entry.
        QCOMPARE(QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden).filter("old.kvl"), QStringList{"old.kvl"});
    }

    // A name that cannot take a list is refused with "Invalid filename.": the list keeps
    // its name and its changes, and nothing is written.
    void saveAsInvalidFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder missing") << "none/new.kvl";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a FIFO") << "fifo.kvl";
    }
    void saveAsInvalidFileName()
    {
        QFETCH(QString, name);
        CScriptedUserIO io;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        // A FIFO named like a list is one of the refused targets.
        const CTempFifo fifo(dir.filePath("fifo.kvl").toStdString());
        QVERIFY(fifo.IsMade());
        const QString old = dir.filePath("old.kvl");
        WriteListFile(old, {"/old"});
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(old));
        io.SetNextFolder("/new");
        files.OnAddManually();
        QVERIFY(doc.IsModified());
        // The folder's entries, hidden ones included, are recorded so the test can prove that no
        // new file was left behind.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        io.SetNextFileName(dir.filePath(name));
        QVERIFY(!files.OnFileSaveAs());
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("Invalid filename."));
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Kelvane v2.0"));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
        // A refused Save As keeps the old path and the unsaved changes, so the user can try
        // another name.
        QCOMPARE(doc.GetPathName(), old);
        QVERIFY(doc.IsModified());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // In the "a folder" row the name is a folder. Nothing may be written inside it.
        QVERIFY(QDir(dir.filePath("folder")).isEmpty());
        QCOMPARE(ReadListFile(old), QStringList{"/old"});
    }

    // A FIFO named like a list never hangs the program: it is refused as a file that
    // cannot be read, and the open list stays.
    void fifoIsRefusedWithoutWaiting_data()
    {
        QTest::addColumn<bool>("bFileOpen");
        QTest::newRow("File Open") << true;
        QTest::newRow("recent or dropped file") << false;
    }

    void fifoIsRefusedWithoutWaiting()
    {
        QFETCH(bool, bFileOpen);
        CScriptedUserIO io;
        const QString fifoPath = Path("fifo.kvl");
        const CTempFifo fifo(fifoPath.toStdString());
        QVERIFY(fifo.IsMade());
        WriteListFile(Path("keep.kvl"), {"/x"});
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(Path("keep.kvl")));
        // One row reaches the FIFO through the File Open dialog's chosen name, the other through
        // OpenWithQuestion directly. Both must end in the same single box.
        if (bFileOpen) {
            io.SetNextFileName(fifoPath);
            files.OnFileOpen();
        } else {
            QVERIFY(!files.OpenWithQuestion(fifoPath));
        }
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("Failed to open document."));
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        QCOMPARE(doc.GetPathName(), Path("keep.kvl"));
    }

    // "Add manually" through the program's own chooser: a folder whose name is not UTF-8
    // is listed, chosen and added by its bytes; the chooser opens where the last one was
    // chosen.
    void addManuallyReachesAFolderThatIsNotUtf8()
    {
        // The real Qt user IO is installed so that the program's own CFolderChooserDlg opens.
        // OnNextModal acts on it while it is shown.
        CQtUserIO io;
        CUserIO::Set(&io);
        const std::string strRoot = QFile::encodeName(m_dir.path()).toStdString();
        // The lone byte after "caf" makes the folder name invalid UTF-8, so it can only be matched
        // by its bytes.
        const std::string strOdd = strRoot + "/caf\xe9";
        QVERIFY(::mkdir(strOdd.c_str(), 0755) == 0);
        QVERIFY(::mkdir((strRoot + "/plain").c_str(), 0755) == 0);
        CKVDoc doc;
        CFileCommands files(doc);
        // Round 0 only checks the chooser's start and cancels it. Round 1 chooses the odd folder.
        for (int i = 0; i < 2; ++i) {
            OnNextModal<CFolderChooserDlg>([&](CFolderChooserDlg* pDlg) {
                auto* pTree = pDlg->findChild<QTreeWidget*>("folders");
                // The first time it opens in the home folder; then where the last one was.
                QTreeWidgetItem* pStart = pTree->currentItem();
                QVERIFY(pStart);
                if (i == 0) {
                    // Each tree item keeps its folder's encoded bytes under Qt::UserRole.
                    // Comparing bytes stays correct for names that are not UTF-8.
                    QCOMPARE(pStart->data(0, Qt::UserRole).toByteArray(), QFile::encodeName(QDir::homePath()));
                    auto* pPath = pDlg->findChild<QLineEdit*>("path");
                    QVERIFY(pPath->text() == QDir::homePath());
                    // The path line takes no typing and does not look as if it did.
                    QVERIFY(pPath->isReadOnly() && !pPath->hasFrame());
                    // The read-only path line takes the window colour as its base, so it looks
                    // like a label and not like an edit box.
                    QCOMPARE(pPath->palette().color(QPalette::Base), pDlg->palette().color(QPalette::Window));
                    return; // cancelled
                }
                QCOMPARE(pStart->data(0, Qt::UserRole).toByteArray().toStdString(), strRoot);
                pStart->setExpanded(true);
                QTreeWidgetItem* pOdd = nullptr;
                // Children are matched by their bytes, because their visible text cannot represent
                // the odd name.
                for (int c = 0; c < pStart->childCount(); ++c)
                    if (pStart->child(c)->data(0, Qt::UserRole).toByteArray().toStdString() == strOdd)
                        pOdd = pStart->child(c);
                QVERIFY2(pOdd, "the folder whose name is not UTF-8 is not listed");
                pTree->setCurrentItem(pOdd);
                pDlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            if (i == 1) {
                // The doc starts the next chooser where the last folder was chosen.
                {
                    // For one add a scripted IO picks strRoot, so the document remembers strRoot
                    // as the last chosen folder. Afterwards io is installed again, and the extra
                    // record is removed so that only the odd folder remains.
                    CScriptedUserIO scripted;
                    scripted.SetNextFolderBytes(strRoot);
                    files.OnAddManually();
                }
                CUserIO::Set(&io);
                doc.RemoveAt(0);
            }
            files.OnAddManually();
        }
        // The installed IO is cleared before io goes out of scope.
        CUserIO::Set(nullptr);
        ::rmdir(strOdd.c_str()); // QTemporaryDir cannot remove a name that is not UTF-8
        // Round 0 was cancelled and the strRoot record removed, which leaves exactly one folder:
        // the odd one.
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        QCOMPARE(std::string(doc.GetFolderList().GetAt(0)->GetPath()), strOdd);
    }

    // The chooser starts in the folder chosen last; a cancelled one changes nothing.
    void addManuallyStartsInTheFolderChosenLast()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CFileCommands files(doc);
        io.SetNextFolder("/srv/first");
        files.OnAddManually();
        files.OnAddManually(); // cancelled
        io.SetNextFolder("/srv/second");
        files.OnAddManually();
        files.OnAddManually();
        // Each of the four adds records where its chooser started. The first starts with nothing,
        // the cancelled one leaves /srv/first in place, and after the third add /srv/second takes
        // over.
        QCOMPARE(io.m_folderStarts, QStringList({QString(), "/srv/first", "/srv/first", "/srv/second"}));
        QCOMPARE(doc.GetFolderList().GetCount(), 2);
    }

    void addManuallyRefusalsAndQuestions_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("added");
        // Rows are built from the program folder minus its last character.
        const QString prog = QString::fromStdString(GetProgramFolder()).chopped(1);
        QTest::newRow("chooser cancelled") << QString() << QList<int>{} << QStringList{} << 0;
        QTest::newRow("program folder") << prog << QList<int>{} << QStringList{"Attention"} << 0;
        // A folder below the program folder is not refused, and it is added without a box.
        QTest::newRow("program sub-folder") << prog + "/sub" << QList<int>{} << QStringList{} << 1;
        QTest::newRow("root, No") << "/" << QList<int>{CUserIO::ansNo} << QStringList{"Attention"} << 0;
        QTest::newRow("root, Yes") << "/" << QList<int>{CUserIO::ansYes} << QStringList{"Attention"} << 1;
        QTest::newRow("duplicate, No") << "/data/a" << QList<int>{CUserIO::ansNo} << QStringList{"Add New Folder"} << 0;
        QTest::newRow("duplicate, Yes") << "/data/a" << QList<int>{CUserIO::ansYes} << QStringList{"Add New Folder"}
                                        << 1;
        // The duplicate check is case-sensitive: /DATA/A is not a duplicate of /data/a, so it is
        // added without a question.
        QTest::newRow("other case") << "/DATA/A" << QList<int>{} << QStringList{} << 1;
    }

    void addManuallyRefusalsAndQuestions()
    {
        QFETCH(QString, folder);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, captions);
        QFETCH(int, added);
        CScriptedUserIO io;
        CKVDoc doc;
        CMainFrame frame(&doc);
        CFileCommands& files = frame.GetFileCommands();
        CFolderData record;
        record.SetPath("/data/a");
        doc.AddRecord(std::move(record));
        // The preloaded /data/a record is made clean, so the document can become modified only
        // through the add under test.
        doc.SetModifiedFlag(false);
        doc.ShowCurrent(doc.GetCurrentIndex());
        io.SetNextFolder(folder);
        // Answers are queued in order, one for each question the add may ask.
        for (int a : answers)
            io.SetNextAnswer(a);
        files.OnAddManually();
        QStringList seen;
        for (const auto& box : io.m_boxes)
            seen.append(box.caption);
        QCOMPARE(seen, captions);
        QCOMPARE(doc.GetFolderList().GetCount(), 1 + added);
        QCOMPARE(doc.IsModified(), added == 1);
        if (added) {
            // A new record becomes current: the pane reads "Record 2 of 2", and the selection ends
            // at row 1.
            QCOMPARE(doc.GetCurrentIndex(), 1);
            QCOMPARE(frame.GetPaneText(1), QStringLiteral("Record 2 of 2"));
            QCOMPARE(frame.GetView()->GetSelectedRows().last(), 1);
        }
        if (!io.m_boxes.isEmpty()) {
            const auto& box = io.m_boxes[0];
            // Which box was shown is told by its caption and, for the root row, by the folder.
            if (box.caption == "Add New Folder") {
                QCOMPARE(box.text, "Folder already exist:\n" + folder + "\nAre You sure to continue anyway?");
                QCOMPARE(box.buttons, CUserIO::btnYesNo);
                QCOMPARE(box.icon, CUserIO::iconQuestion);
            } else if (folder == "/") {
                QCOMPARE(box.text, QStringLiteral("This root directory. Using the root directory strongly not "
                                                  "recommended.\nAre You sure that want to clean the root directory?"));
                QCOMPARE(box.icon, CUserIO::iconQuestion);
            } else {
                QCOMPARE(box.text, QStringLiteral("You can not add Kelvane's folder."));
                QCOMPARE(box.icon, CUserIO::iconWarning);
            }
        }
    }

    // A save in place that was cut off is undone when the list is opened, whatever the file
    // now parses as, and the window says so.
    void aCutSaveInPlaceIsUndoneAtOpen()
    {
        CScriptedUserIO io;
        const QString path = Path("cut.kvl");
        WriteListFile(path, {"/srv/a/1", "/srv/a/2", "/srv/a/3"});
        const std::string strPath = path.toStdString();
        QCOMPARE(::link(strPath.c_str(), (strPath + "-second-name").c_str()), 0); // saved in place
        CFolderList after;
        for (const char* p : {"/srv/b/1", "/srv/b/2", "/srv/b/3"}) {
            CFolderData record;
            record.SetPath(p);
            after.Add(std::move(record));
        }
        CFileSpot spot;
        int nError = 0;
        QVERIFY(spot.Resolve(strPath, nError));
        // The next in-place write is cut short, so StoreToFile fails while overwriting the list in
        // place.
        CutNextWriteInPlace(30);
        QCOMPARE(after.StoreToFile(spot, true, nullptr, nullptr, nError), saveFailed);

        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(path));
        QCOMPARE(doc.GetFolderList().GetCount(), 3);
        // At open the three /srv/a folders are back, not the /srv/b ones of the cut save. An
        // information box says so.
        QCOMPARE(std::string(doc.GetFolderList().GetAt(2)->GetPath()), std::string("/srv/a/3"));
        QCOMPARE(io.m_boxes.size(), 1);
        QVERIFY(io.m_boxes[0].text.contains("It was restored from the copy kept before that save."));
        QCOMPARE(io.m_boxes[0].icon, CUserIO::iconInformation);
    }

    // A list another user could replace opens with a warning, and is not saved over
    // without a question.
    void aListOthersCouldReplaceIsSaidAndAskedBeforeSaving()
    {
        CScriptedUserIO io;
        const QString path = Path("shared.kvl");
        WriteListFile(path, {"/srv/a"});
        // The owner and others may both write the list, so another user could replace it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
        const std::string before = ReadText(path.toStdString());
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(path));
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        QCOMPARE(io.m_boxes.size(), 1);
        QVERIFY(io.m_boxes[0].text.contains("Group or others may write it."));
        QVERIFY(io.m_boxes[0].text.contains("an unattended event refuses to run it"));
        io.SetNextFolder("/srv/b");
        files.OnAddManually();
        // The box count after the open warning. The save below must add exactly one question.
        const int nBoxes = int(io.m_boxes.size());
        io.SetNextAnswer(CUserIO::ansNo);
        QVERIFY(!files.OnFileSave());
        QCOMPARE(io.m_boxes.size(), nBoxes + 1);
        QVERIFY(io.m_boxes.last().text.contains("Do you want to save it there anyway?"));
        // After No, the file still holds exactly what it held before.
        QVERIFY(ReadText(path.toStdString()) == before);
        io.SetNextAnswer(CUserIO::ansYes);
        QVERIFY(files.OnFileSave());
        QVERIFY(ReadText(path.toStdString()) != before);
    }

    void removeAllAsksFirst()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CMainFrame frame(&doc);
        CFileCommands& files = frame.GetFileCommands();
        io.SetNextFolder("/a");
        files.OnAddManually();
        io.SetNextAnswer(CUserIO::ansNo);
        // After No the one folder stays. After Yes the list is empty, and the first box recorded
        // is the question itself.
        files.OnRemoveAll();
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        io.SetNextAnswer(CUserIO::ansYes);
        files.OnRemoveAll();
        QCOMPARE(doc.GetFolderList().GetCount(), 0);
        QCOMPARE(io.m_boxes[0].caption, QStringLiteral("Delete All Folders"));
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("All folders will be removed from folderlist.\nAre You Sure?"));
        QCOMPARE(frame.GetPaneText(1), QStringLiteral("No records."));
        QVERIFY(frame.GetView()->GetSelectedRows().isEmpty());
        // An empty list leaves nothing to remove, so Remove All is disabled and no row is
        // selected.
        QVERIFY(!frame.GetAction(KVCmd::RemoveAll)->isEnabled());
    }

    // The document asks nothing: with no CUserIO installed, each open, save and add says
    // what happened, and a save that must be allowed writes nothing until it is.
    void theDocumentSaysWhatHappenedWithoutAsking()
    {
        // With no user IO, CKVDoc is called directly and reports each outcome as a value instead
        // of a box.
        CUserIO::Set(nullptr);
        const CTempFifo fifo(Path("said.fifo").toStdString());
        QVERIFY(fifo.IsMade());
        WriteListFile(Path("said.kvl"), {"/srv/a"});
        WriteListFile(Path("said-cut.kvl"), {"/srv/a", "/srv/b"});
        {
            QFile f(Path("said-cut.kvl"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() - 10));
        }
        CKVDoc doc;
        const struct
        {
            const char* name;
            CKVDoc::OpenOutcome nOutcome;
            const char* pathAfter;
        } opens[] = {
            {"said.kvl", CKVDoc::openDone, "said.kvl"},
            {"said-none.kvl", CKVDoc::openNotFound, "said.kvl"},
            {"said.fifo", CKVDoc::openNotOpened, "said.kvl"},
            {"said-cut.kvl", CKVDoc::openDamaged, "said-cut.kvl"},
        };
        for (const auto& o : opens) {
            const CKVDoc::COpenResult opened = doc.OpenDocument(Path(o.name));
            QCOMPARE(opened.m_nOutcome, o.nOutcome);
            // Opened() is true exactly for outcomes at or after openDamaged: the done and damaged
            // rows count as opened, the not found and FIFO rows do not.
            QCOMPARE(opened.Opened(), o.nOutcome >= CKVDoc::openDamaged);
            QVERIFY(!opened.m_bRestored && !opened.m_ownerFault);
            // The two failed opens keep said.kvl as the path. The damaged open takes said-cut.kvl
            // as its own.
            QCOMPARE(doc.GetPathName(), Path(o.pathAfter));
        }
        // A damaged list's file is not the list: Save must ask for a name.
        QVERIFY(doc.NeedsName());
        QVERIFY(doc.OpenDocument(Path("said.kvl")).Opened());
        QVERIFY(!doc.NeedsName());

        // By default a duplicate folder is refused with addListedAlready and nothing changes. With
        // the third argument true, it is added and becomes current, at index 1.
        QCOMPARE(doc.AddFolder("/srv/a", true), CKVDoc::addListedAlready);
        QCOMPARE(doc.GetFolderList().GetCount(), 1);
        QVERIFY(!doc.IsModified());
        QCOMPARE(doc.AddFolder("/srv/a", true, true), CKVDoc::addDone);
        QCOMPARE(doc.GetFolderList().GetCount(), 2);
        QCOMPARE(doc.GetCurrentIndex(), 1);

        WriteListFile(Path("said.kvl"), {"/srv/theirs"});
        // The file changed on disk, so a plain save writes nothing, returns saveDocChanged and
        // leaves the document modified.
        QCOMPARE(doc.SaveDocument(Path("said.kvl")), CKVDoc::saveDocChanged);
        QCOMPARE(ReadListFile(Path("said.kvl")), QStringList{"/srv/theirs"});
        QVERIFY(doc.IsModified());
        // saveOverChanged overrides that check and writes both /srv/a entries.
        QCOMPARE(doc.SaveDocument(Path("said.kvl"), CKVDoc::saveOverChanged), CKVDoc::saveDocDone);
        QCOMPARE(ReadListFile(Path("said.kvl")), QStringList({"/srv/a", "/srv/a"}));
        QVERIFY(!doc.IsModified());
        // A path inside a missing folder is refused as an invalid name.
        QCOMPARE(doc.SaveDocument(Path("said-none/x.kvl")), CKVDoc::saveDocInvalidName);

        // RemoveAll on the document asks nothing. It empties the list and marks the document
        // modified.
        doc.RemoveAll();
        QCOMPARE(doc.GetFolderList().GetCount(), 0);
        QVERIFY(doc.IsModified());
    }

    void removeAtLowersTheCurrentIndex()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        for (int i = 0; i < 5; ++i)
            doc.AddRecord(CFolderData());
        doc.SetCurrentIndex(3);
        // An index of -1 is ignored; the current index stays at 3.
        doc.SetCurrentIndex(-1);
        QCOMPARE(doc.GetCurrentIndex(), 3);
        doc.RemoveAt(0);
        doc.RemoveAt(0);
        // Each removal of a record before the current one lowers the index by one, from 3 to 1.
        // The current record stays the same, now second of the three left.
        QCOMPARE(doc.GetCurrentIndex(), 1);
        QCOMPARE(doc.GetFolderList().GetCount(), 3);
        QVERIFY(doc.IsModified());
    }

    void saveChangesQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(CUserIO::ansYes) << true << true;
        QTest::newRow("No") << int(CUserIO::ansNo) << true << false;
        QTest::newRow("Cancel") << int(CUserIO::ansCancel) << false << false;
    }

    void saveChangesQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, proceeds);
        QFETCH(bool, saved);
        CScriptedUserIO io;
        const QString path = Path("ask.kvl");
        WriteListFile(path, {"/first"});
        CKVDoc doc;
        CFileCommands files(doc);
        QVERIFY(files.OpenDocument(path));
        io.SetNextFolder("/second");
        files.OnAddManually();
        io.SetNextAnswer(answer);
        // File New on a modified list asks Yes/No/Cancel. Yes saves and then proceeds, No proceeds
        // without saving, and Cancel keeps the list and its title.
        files.OnFileNew();
        QCOMPARE(io.m_boxes.size(), 1);
        QCOMPARE(io.m_boxes[0].text, QStringLiteral("Save changes to ask.kvl?"));
        QCOMPARE(io.m_boxes[0].buttons, CUserIO::btnYesNoCancel);
        QCOMPARE(doc.GetFolderList().GetCount(), proceeds ? 0 : 2);
        QCOMPARE(doc.GetTitle(), proceeds ? QStringLiteral("Untitled") : QStringLiteral("ask.kvl"));
        // The file holds 2 folders only when Yes saved it. Otherwise it keeps its original 1.
        QCOMPARE(ReadListFile(path).size(), saved ? 2 : 1);
    }

    void closingAsksAboutChanges()
    {
        CScriptedUserIO io;
        CKVDoc doc;
        CMainFrame frame(&doc);
        CFileCommands& files = frame.GetFileCommands();
        frame.show();
        io.SetNextFolder("/x");
        files.OnAddManually();
        io.SetNextAnswer(CUserIO::ansCancel);
        // Cancel refuses the close and the window stays shown. No lets it close, which makes two
        // questions in all.
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        io.SetNextAnswer(CUserIO::ansNo);
        QVERIFY(frame.close());
        QCOMPARE(io.m_boxes.size(), 2);
    }
};

KV_UI_TEST_MAIN(CFileCommandsTest)
#include "file_commands_test.moc"
