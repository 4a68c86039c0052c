// The view's folder commands end to end in the main window: "Clean options",
// "Set clean options", "Properties" and "Refresh list".
#include "ui/ui_test_main.h"

#include "model/kv_doc.h"
#include "support/refresh_cases.h"
#include "support/scripted_user_io.h"
#include "support/temp_tree.h"
#include "ui/options/clean_option_group.h"
#include "ui/command_ids.h"
#include "ui/options/f_page_one.h"
#include "ui/options/folder_property_sheet.h"
#include "ui/frame_fixture.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"
#include "ui/properties_dlg.h"
#include "ui/options/set_options_dlg.h"
#include "ui/dialog_controls.h"
#include "ui/next_modal.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// QString::fromStdString decodes as UTF-8, so this gives the same text the window shows for the
// path, with U+FFFD in place of bytes it cannot decode.
QString PathOf(const CFolderData* p)
{
    return QString::fromStdString(std::string(p->GetPath()));
}

// Counts the paint events of one window's widgets while it lives.
class CPaintCounter : public QObject
{
public:
    // The filter is installed on qApp, so it sees the events of every object. Counting lasts from
    // construction to destruction, which lets a test start counting at a moment it chooses.
    explicit CPaintCounter(const QWidget* pWindow) : m_pWindow(pWindow) { qApp->installEventFilter(this); }
    ~CPaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pWidget = qobject_cast<QWidget*>(pObject);
        // Only paint events of widgets whose top-level window is the watched one are counted, so
        // paints of a dialog or any other window are left out.
        if (pEvent->type() == QEvent::Paint && pWidget && pWidget->window() == m_pWindow)
            ++m_paints[pWidget];
        // Returning false passes every event on to its target, so counting never changes what gets
        // drawn.
        return false;
    }
    // This is public so the test can read per-widget counts directly. Each key is the widget that
    // received the paints.
    QHash<const QWidget*, int> m_paints;

private:
    const QWidget* m_pWindow;
};
} // namespace

class CFolderCommandsTest : public QObject
{
    Q_OBJECT

    // A window over a list whose folders are r0, r1, ... in a temporary tree; "E" in the
    // layout makes an existing folder, "M" a missing one.
    struct CWindow
    {
        // The tree is declared before f because members are initialised in declaration order, and
        // f's constructor takes paths made in the tree.
        CTempTree tree;
        CFrameFixture f;
        CKVDoc& doc = f.doc;
        CMainFrame& frame = f.frame;
        CKVView* pView = f.view();

        // The frame is shown so that triggered actions, modal dialogs and paint events behave as
        // they would in a visible window.
        explicit CWindow(const std::string& layout) : f(LayoutPaths(tree, layout)) { frame.show(); }
        const CFolderData* Rec(int i) const { return f.Rec(i); }
        QStringList Names()
        {
            QStringList names;
            for (const QString& path : f.Paths())
                names << path.section('/', -1);
            return names;
        }
    };

private slots:
    void cleanOptionsSheet_data();
    void cleanOptionsSheet();
    void setCleanOptionsOnFiveRows();
    void setCleanOptionsCancelled();
    void setCleanOptionsDrawsOnlyAtSteps_data();
    void setCleanOptionsDrawsOnlyAtSteps();
    void propertiesOfFolder();
    void folderNameNotUtf8_data();
    void folderNameNotUtf8();
    void refresh_data();
    void refresh();
    void refreshCancelledAtFirstQuestion();
    void refreshSelection_data();
    void refreshSelection();
};

// How the sheet is closed, and whether the list is then modified.
void CFolderCommandsTest::cleanOptionsSheet_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("modified");
    // Pressing OK marks the list modified even when nothing was touched. Cancel alone leaves it
    // unmodified. Apply commits the change before Cancel, so that change stays.
    QTest::newRow("OK without change") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Apply then Cancel") << "apply" << true;
}

void CFolderCommandsTest::cleanOptionsSheet()
{
    QFETCH(QString, how);
    QFETCH(bool, modified);
    CScriptedUserIO io;
    CWindow w("EE");
    // Only the second row is selected, so the checks can show that the sheet edits that record and
    // leaves row 0 alone.
    w.pView->SelectRows({1});
    QString lastClean, lastResult, path, caption;
    // The handler is set before the trigger, and its results are read only after the trigger
    // returns. The sheet's controls are therefore inspected and pressed while the command waits on
    // it.
    OnNextModal<CFolderPropertySheet>([&](CFolderPropertySheet* pSheet) {
        caption = pSheet->windowTitle();
        path = CControls(*pSheet).m_pPath->text();
        lastClean = CControls(*pSheet).m_pLastClean->text();
        lastResult = CControls(*pSheet).m_pLastResult->text();
        // After OK the handler returns at once, so no button of the closed sheet is pressed.
        if (how == "ok") {
            CControls(*pSheet).m_pButtons->button(QDialogButtonBox::Ok)->click();
            return;
        }
        if (how == "apply") {
            QTest::mouseClick(CControls(*pSheet).m_pExcludeProgram, Qt::LeftButton);
            CControls(*pSheet).m_pButtons->button(QDialogButtonBox::Apply)->click();
        }
        CControls(*pSheet).m_pButtons->button(QDialogButtonBox::Cancel)->click();
    });
    w.frame.GetAction(KVCmd::CleanOptions)->trigger();
    QCOMPARE(caption, QString("Folder's clean options"));
    QCOMPARE(path, PathOf(w.Rec(1)));
    // A record that was never cleaned shows "Unknown" for both its last clean time and its result.
    QCOMPARE(lastClean, QString("Unknown"));
    QCOMPARE(lastResult, QString("Unknown"));
    QCOMPARE(w.doc.IsModified(), modified);
    QCOMPARE(w.Rec(1)->m_bExcludeProgram, how == "apply" ? 1 : 0);
    QCOMPARE(w.Rec(0)->m_bExcludeProgram, 0);
}

void CFolderCommandsTest::setCleanOptionsOnFiveRows()
{
    CScriptedUserIO io;
    // Row 2 is left out of the selection below and keeps its preset options, serving as the
    // control row.
    CWindow w("EEEEEE");
    for (int i = 0; i < 6; ++i)
        w.f.Change(i, [](CFolderData& r) {
            r.m_bExcludeProgram = 1;
            r.m_bExcludeCustom = 1;
            r.SetExcludeList("prg,obj");
            r.SetIncludeList("tmp");
            r.SetComment("mine");
        });
    // With five rows the meter's steps are 0, 20, 40, 60 and 80 per cent, matching the texts
    // checked below.
    w.pView->SelectRows({0, 1, 3, 4, 5});
    QSignalSpy pane(&w.frame, &CMainFrame::PaneTextChanged);
    QString caption;
    bool bCancelDefault = false;
    OnNextModal<CSetOptionsDlg>([&](CSetOptionsDlg* pDlg) {
        caption = pDlg->windowTitle();
        // Cancel being the default button is what setCleanOptionsCancelled relies on when it
        // presses Enter.
        bCancelDefault = CControls(*pDlg).m_pCancel->isDefault();
        QTest::mouseClick(CControls(*pDlg).m_pExcludeNoExt, Qt::LeftButton);
        QTest::mouseClick(CControls(*pDlg).m_pSet, Qt::LeftButton);
    });
    w.frame.GetAction(KVCmd::SetCleanOptions)->trigger();
    QCOMPARE(caption, QString("Set clean options for 5 selected folder(s)"));
    QVERIFY(bCancelDefault);

    for (int i : {0, 1, 3, 4, 5}) {
        const CFolderData* p = w.Rec(i);
        QCOMPARE(p->m_bExcludeNoExt, 1);
        QCOMPARE(p->m_bExcludeProgram + p->m_bExcludeLibrary + p->m_bExcludeCustom + p->m_bIncludeNoExt
                     + p->m_bIncludeOnly, 0);
        QVERIFY(p->GetExcludeList().empty());
        QVERIFY(p->GetIncludeList().empty());
        QCOMPARE(QString::fromStdString(std::string(p->GetComment())), QString("mine"));
        QVERIFY(p->m_dtChanged.IsValid());
    }
    QCOMPARE(w.Rec(2)->m_bExcludeProgram, 1);
    QCOMPARE(w.Rec(2)->m_bExcludeNoExt, 0);
    QCOMPARE(QString::fromStdString(std::string(w.Rec(2)->GetExcludeList())), QString("prg,obj"));
    QVERIFY(w.doc.IsModified());

    QStringList texts;
    // Each signal carries the pane number and its new text, and only pane 1's texts are kept.
    for (const QList<QVariant>& args : pane)
        if (args.at(0).toInt() == 1)
            texts << args.at(1).toString();
    // The meter, then the record position; the update after the command may repeat it.
    QCOMPARE(texts.mid(0, 7), QStringList({"Wait:", "Wait: 0%", "Wait: 20%", "Wait: 40%", "Wait: 60%",
                                           "Wait: 80%", w.frame.GetPaneText(1)}));
    // After the command, the pane shows the record position again and no child widget is left in
    // it, meaning the meter's bar is gone.
    QVERIFY(w.frame.GetPaneText(1).startsWith("Record "));
    QVERIFY(!w.frame.GetPane(1)->findChild<QWidget*>());
}

void CFolderCommandsTest::setCleanOptionsCancelled()
{
    CScriptedUserIO io;
    CWindow w("EE");
    // Row 0 gets include-only set so the check can show that Cancel keeps it.
    w.f.Change(0, [](CFolderData& r) { r.m_bIncludeOnly = 1; });
    w.pView->SelectRows({0, 1});
    OnNextModal<CSetOptionsDlg>([](CSetOptionsDlg* pDlg) {
        QTest::mouseClick(CControls(*pDlg).m_pExcludeNoExt, Qt::LeftButton);
        // Enter on a box presses the default button, "Cancel".
        QTest::keyClick(CControls(*pDlg).m_pExcludeNoExt, Qt::Key_Return);
    });
    w.frame.GetAction(KVCmd::SetCleanOptions)->trigger();
    QCOMPARE(w.Rec(0)->m_bIncludeOnly, 1);
    QCOMPARE(w.Rec(1)->m_bExcludeNoExt, 0);
    QVERIFY(!w.doc.IsModified());
}

// Over a long list the meter shows each per cent once, and neither the list nor the status
// bar is drawn again per row: the command costs what its visible steps cost.
void CFolderCommandsTest::setCleanOptionsDrawsOnlyAtSteps_data()
{
    QTest::addColumn<int>("nRows");
    // For seven rows, i * 100 / 7 gives 0, 14, 28, 42, 57, 71 and 85, so each row is a step of its
    // own. For 4000 rows, each per cent covers 40 rows.
    QTest::newRow("seven rows") << 7;
    QTest::newRow("4000 rows") << 4000;
}

void CFolderCommandsTest::setCleanOptionsDrawsOnlyAtSteps()
{
    QFETCH(int, nRows);
    CScriptedUserIO io;
    // Every folder is missing ('M'), so no folders need to be made on disk, even for thousands of
    // rows.
    CWindow w(std::string(size_t(nRows), 'M'));
    // Waiting for exposure lets the first paints happen before counting starts.
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    w.frame.GetAction(KVCmd::SelectAll)->trigger();
    QSignalSpy pane(&w.frame, &CMainFrame::PaneTextChanged);
    QSignalSpy changed(w.pView->model(), &QAbstractItemModel::dataChanged);
    std::unique_ptr<CPaintCounter> pPaints;
    OnNextModal<CSetOptionsDlg>([&](CSetOptionsDlg* pDlg) {
        QTest::mouseClick(CControls(*pDlg).m_pIncludeNoExt, Qt::LeftButton);
        // The counter starts after the tick and just before Set, so the dialog's own setup paints
        // are not counted.
        pPaints = std::make_unique<CPaintCounter>(&w.frame);
        QTest::mouseClick(CControls(*pDlg).m_pSet, Qt::LeftButton);
    });
    w.frame.GetAction(KVCmd::SetCleanOptions)->trigger();
    // A non-null counter proves the dialog handler ran.
    QVERIFY(pPaints);
    const CPaintCounter& paints = *pPaints;

    for (int i = 0; i < nRows; ++i)
        QCOMPARE(w.Rec(i)->m_bIncludeNoExt, 1);
    // The per cent of each step's position before it, each value once.
    QStringList expected{"Wait:"};
    for (int i = 0; i < nRows; ++i) {
        // Integer division merges rows into steps. For 4000 rows, i from 0 to 39 all give "Wait:
        // 0%", and the last value is 99%.
        const QString text = QStringLiteral("Wait: %1%").arg(i * 100 / nRows);
        // Only a change of text is appended, which keeps each per cent once.
        if (expected.last() != text)
            expected << text;
    }
    QStringList texts;
    for (const QList<QVariant>& args : pane)
        if (args.at(0).toInt() == 1)
            texts << args.at(1).toString();
    QCOMPARE(texts.mid(0, expected.size()), expected);
    QVERIFY(texts.value(expected.size()).startsWith("Record "));
    // The rows are drawn again once, after the command.
    QCOMPARE(changed.count(), 1);
    // The list a few times for the dialog that closed over it, however long it is; every
    // other widget (the status bar's pane, its bar and what lies behind them) for the
    // meter's texts and steps, never once per row.
    QVERIFY(paints.m_paints.value(w.pView->viewport()) <= 5);
    for (int nPaints : paints.m_paints)
        QVERIFY2(nPaints <= 2 * texts.size() + 5, qPrintable(QString::number(nPaints)));
}

void CFolderCommandsTest::propertiesOfFolder()
{
    CScriptedUserIO io;
    // Row 0 is an existing folder and row 1 a missing one.
    CWindow w("EM");
    w.pView->SelectRows({1});
    w.frame.GetAction(KVCmd::Properties)->trigger();
    // A missing folder gives one warning box and no desktop call, and the record stays in the
    // list.
    QCOMPARE(io.m_boxes.size(), 1);
    QCOMPARE(io.m_boxes[0].caption, QString("Properties of folder"));
    QCOMPARE(io.m_boxes[0].text,
             QString("Folder '%1' is not exist.\nYour folderlist needs for refresh.").arg(PathOf(w.Rec(1))));
    QCOMPARE(io.m_boxes[0].icon, CUserIO::iconWarning);
    QCOMPARE(io.m_boxes[0].buttons, CUserIO::btnOK);
    QVERIFY(io.m_calls.isEmpty());
    QCOMPARE(w.doc.GetFolderList().GetCount(), 2);
    QVERIFY(!w.doc.IsModified());

    // An existing folder goes to the desktop, or to our own window when the desktop has none.
    w.pView->SelectRows({0});
    w.frame.GetAction(KVCmd::Properties)->trigger();
    // The desktop request is recorded as "properties:" followed by the path's bytes.
    QCOMPARE(io.m_calls, QList<QByteArray>{"properties:" + PathOf(w.Rec(0)).toUtf8()});
    // With the desktop reporting failure, the command opens CPropertiesDlg as a child of the view
    // instead.
    io.SetDesktopResult(false);
    w.frame.GetAction(KVCmd::Properties)->trigger();
    auto* pOwn = w.pView->findChild<CPropertiesDlg*>();
    QVERIFY(pOwn);
    QCOMPARE(CControls(*pOwn).m_pPath->text(), PathOf(w.Rec(0)));
    // The fallback window adds no message box.
    QCOMPARE(io.m_boxes.size(), 1);
}

// A folder whose name is not UTF-8 goes to the desktop as its bytes; every text shows
// the bytes it cannot decode as U+FFFD, and our own window reads the folder itself.
void CFolderCommandsTest::folderNameNotUtf8_data()
{
    QTest::addColumn<int>("nCmd");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("desktopOk");
    // An empty call means no desktop request is expected.
    QTest::addColumn<QByteArray>("call"); // and the path's bytes
    QTest::addColumn<QString>("box");     // %1: the path as shown
    QTest::newRow("Explore") << int(KVCmd::Explore) << true << true << QByteArray("show:") << QString();
    QTest::newRow("Properties") << int(KVCmd::Properties) << true << true << QByteArray("properties:") << QString();
    QTest::newRow("Properties, own window") << int(KVCmd::Properties) << true << false << QByteArray("properties:")
                                            << QString();
    // Explore on a gone folder reports the ENOENT error text, the shown path and the refresh hint.
    QTest::newRow("Explore, gone") << int(KVCmd::Explore) << false << true << QByteArray()
                                   << ErrnoText(ENOENT) + "\n%1\n\nYour folderlist needs for refresh.";
    QTest::newRow("Properties, gone") << int(KVCmd::Properties) << false << true << QByteArray()
                                      << "Folder '%1' is not exist.\nYour folderlist needs for refresh.";
}

void CFolderCommandsTest::folderNameNotUtf8()
{
    QFETCH(int, nCmd);
    QFETCH(bool, exists);
    QFETCH(bool, desktopOk);
    QFETCH(QByteArray, call);
    QFETCH(QString, box);
    CScriptedUserIO io;
    io.SetDesktopResult(desktopOk);
    // The layout is empty, and the single record is added by hand below.
    CWindow w("");
    const std::string path = w.tree.Path("caf\xe9 \xff");
    if (exists) {
        QCOMPARE(::mkdir(path.c_str(), 0700), 0);
        // The files' sizes, 1000 and 24 bytes, add up to 1024. This matches the size line checked
        // at 354, so the hidden file is counted too.
        for (const auto& [name, nSize] : {std::pair{"a.txt", 1000}, std::pair{".hidden", 24}}) {
            const int fd = ::open((path + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            // ftruncate grows each new empty file to nSize bytes without writing any data.
            QCOMPARE(::ftruncate(fd, nSize), 0);
            ::close(fd);
        }
    }
    CFolderData rec;
    rec.SetPath(path);
    w.doc.AddRecord(std::move(rec));
    w.doc.ShowCurrent(w.doc.GetCurrentIndex());
    const QString shown = QString::fromUtf8(path);
    QVERIFY(shown.endsWith(QString("caf") + QChar(0xFFFD) + " " + QChar(0xFFFD)));
    QCOMPARE(w.pView->model()->data(w.pView->model()->index(0, 0)).toString(), shown);

    w.pView->SelectRows({0});
    w.frame.GetAction(nCmd)->trigger();
    // The expected request carries the raw path bytes, not a re-encoded form of the shown text.
    QCOMPARE(io.m_calls, call.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{call + QByteArray::fromStdString(path)});
    QCOMPARE(io.m_boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(io.m_boxes[0].text, box.arg(shown));
    auto* pOwn = w.pView->findChild<CPropertiesDlg*>();
    // Our own window exists exactly when the desktop failed. The "gone" rows keep desktopOk true,
    // so they open none.
    QCOMPARE(pOwn != nullptr, !desktopOk);
    if (pOwn) {
        QCOMPARE(CControls(*pOwn).m_pPath->text(), shown);
        QCOMPARE(CControls(*pOwn).m_pKind->text(), QString("Folder"));
        QCOMPARE(CControls(*pOwn).m_pSize->text(), QString("1024 bytes (1.0 KB) in 2 file(s)"));
    }
    QCOMPARE(w.doc.GetFolderList().GetCount(), 1);
}

// The refreshes of the list's own test, through the command: the first question, the
// per-folder dialog, the meter and the report. The command is disabled on an empty list.
void CFolderCommandsTest::refresh_data()
{
    QTest::addColumn<int>("index");
    // Cases with an empty layout are skipped because the command is disabled on an empty list.
    for (size_t i = 0; i < RefreshCases().size(); ++i)
        if (!RefreshCases()[i].layout.empty())
            QTest::newRow(RefreshCases()[i].name) << int(i);
}

void CFolderCommandsTest::refresh()
{
    QFETCH(int, index);
    const RefreshCase& c = RefreshCases()[size_t(index)];
    // The answers of the refresh's question as the "Refresh folder" window gives them.
    const CUserIO::Answer boxAnswers[] = {CUserIO::ansYes, CUserIO::ansYesToAll, CUserIO::ansNo, CUserIO::ansCancel};
    CScriptedUserIO io;
    CWindow w(c.layout);
    // The first queued answer goes to the opening question: Yes deletes missing folders
    // automatically, No asks about each one.
    io.SetNextAnswer(c.bAutomatic ? CUserIO::ansYes : CUserIO::ansNo);
    for (CListRefresh::Answer n : c.answers)
        io.SetNextAnswer(boxAnswers[n]);
    QStringList gotAsked, gotPaused;
    QList<int> rowsWhenAsked;
    // This hook runs at each per-folder question and records the pane text and the row count at
    // that moment.
    io.m_onRefreshQuestion = [&] {
        gotPaused << w.frame.GetPaneText(1);
        rowsWhenAsked << w.pView->GetRowCount();
        // The meter's bar leaves the text before it whole.
        auto* pPane = qobject_cast<QLabel*>(w.frame.GetPane(1));
        auto* pBar = pPane->findChild<QProgressBar*>();
        QVERIFY(pBar && pBar->isVisible());
        // The text's left edge plus its drawn width must end at or before the bar's x, so the bar
        // never covers the text.
        QVERIFY2(pPane->contentsRect().left() + pPane->fontMetrics().horizontalAdvance(pPane->text()) <= pBar->x(),
                 qPrintable(QStringLiteral("text %1, bar at %2").arg(pPane->text()).arg(pBar->x())));
    };
    w.frame.GetAction(KVCmd::RefreshList)->trigger();
    for (const auto& q : io.m_refreshQuestions) {
        gotAsked << q.first.section('/', -1);
        QCOMPARE(q.second, "Cause: " + ErrnoText(ENOENT));
    }

    // Only two boxes appear: the opening question and the final report.
    QCOMPARE(io.m_boxes.size(), 2);
    QCOMPARE(io.m_boxes[0].text, QString("Delete the items automatically, if folder does not exist?"));
    QCOMPARE(io.m_boxes[0].caption, QString("Refresh folderlist"));
    QCOMPARE(io.m_boxes[0].icon, CUserIO::iconQuestion);
    QCOMPARE(io.m_boxes[0].buttons, CUserIO::btnYesNoCancel);
    QCOMPARE(io.m_boxes[1].text, QString(c.report));
    QCOMPARE(io.m_boxes[1].caption, QString("Refresh folderlist"));
    QCOMPARE(io.m_boxes[1].icon, CUserIO::iconInformation);
    QCOMPARE(io.m_boxes[1].buttons, CUserIO::btnOK);
    QCOMPARE(gotAsked, c.asked);
    QStringList paused;
    // Each expected pause text is "Paused: N%" for the per cent stored in the case.
    for (int n : c.percents)
        paused << QStringLiteral("Paused: %1%").arg(n);
    QCOMPARE(gotPaused, paused);
    QCOMPARE(w.Names(), c.remaining);
    QCOMPARE(w.pView->GetRowCount(), int(c.remaining.size()));
    // The view follows each removal at once: one row fewer after each "Yes", none after "No".
    if (!rowsWhenAsked.isEmpty())
        QCOMPARE(rowsWhenAsked[0], int(c.layout.size()));
    // Each count is the previous one less one if the previous answer was Yes. For example, "MM"
    // answered Yes then No gives 2, then 1.
    for (int i = 1; i < rowsWhenAsked.size(); ++i)
        QCOMPARE(rowsWhenAsked[i], rowsWhenAsked[i - 1] - (c.answers[size_t(i - 1)] == CListRefresh::ansYes ? 1 : 0));
    // The document is modified only when some record was removed.
    QCOMPARE(w.doc.IsModified(), c.remaining.size() < qsizetype(c.layout.size()));
    QVERIFY(w.frame.GetPaneText(1).startsWith("Record "));
    QVERIFY(!w.frame.GetPane(1)->findChild<QWidget*>());
}

void CFolderCommandsTest::refreshCancelledAtFirstQuestion()
{
    CScriptedUserIO io;
    CWindow w("MM");
    // Cancel answers the opening question. The Yes queued after it is never used, because no
    // per-folder question follows.
    io.SetNextAnswer(CUserIO::ansCancel);
    io.SetNextAnswer(CUserIO::ansYes);
    w.frame.GetAction(KVCmd::RefreshList)->trigger();
    QVERIFY(io.m_refreshQuestions.isEmpty());
    // Only the opening box appears, with no report.
    QCOMPARE(io.m_boxes.size(), 1);
    QCOMPARE(w.doc.GetFolderList().GetCount(), 2);
    QVERIFY(!w.doc.IsModified());
}

void CFolderCommandsTest::refreshSelection_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("whenTested");
    // Row 0 is the only missing folder. When it is asked about, a selection of rows 1 and 2 has
    // been cleared, while a single selected row 2 is still selected.
    QTest::newRow("two rows are unselected") << QList<int>{1, 2} << QList<int>{};
    QTest::newRow("one row stays") << QList<int>{2} << QList<int>{2};
}

void CFolderCommandsTest::refreshSelection()
{
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, whenTested);
    CScriptedUserIO io;
    CWindow w("MEE");
    w.pView->SelectRows(selected);
    io.SetNextAnswer(CUserIO::ansNo);
    io.SetNextAnswer(CUserIO::ansNo);
    QList<int> got;
    // The selection is captured at the moment of the question about r0.
    io.m_onRefreshQuestion = [&] { got = w.pView->GetSelectedRows(); };
    w.frame.GetAction(KVCmd::RefreshList)->trigger();
    QCOMPARE(got, whenTested);
}

KV_UI_TEST_MAIN(CFolderCommandsTest)
#include "folder_commands_test.moc"
