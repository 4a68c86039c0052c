#include "support/scripted_user_io.h"
#include "ui/proc_msg_wnd.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

class ProcMsgWndTest : public QObject
{
    Q_OBJECT

    struct Parts
    {
        QWidget* wnd;
        QLabel* message;
        QLabel* note;
        QProgressBar* bar;
        QPushButton* button;
    };
    static Parts Of(const CProcMsgWnd& w)
    {
        QWidget* p = w.GetWindow();
        return {p, p->findChild<QLabel*>("message"), p->findChild<QLabel*>("note"),
                p->findChild<QProgressBar*>("bar"), p->findChild<QPushButton*>("button")};
    }

    // Each line of the text is as wide as the label's room at most.
    static bool Fits(const QLabel* pLabel, const QString& text)
    {
        const QFontMetrics fm(pLabel->font());
        for (const QString& line : text.split('\n'))
            if (fm.horizontalAdvance(line) > pLabel->contentsRect().width())
                return false;
        return true;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_pOwner = new QMainWindow;
        m_pOwner->resize(600, 400);
        m_pOwner->show();
        m_pOwner->setEnabled(false); // as a run disables it
        m_nStopped = 0;
    }
    void cleanup() { delete m_pOwner; }

    // The icons are drawn for the screen's pixel ratio (run again at scale 2, see
    // sources.cmake): a 32 x 32 picture in logical pixels, with as many device pixels as
    // the screen has there.
    void IconsFollowThePixelRatio()
    {
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "Analyze selected folders", "first", &m_nStopped));
        const qreal dpr = m_pOwner->devicePixelRatioF();
        QCOMPARE(dpr, qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0);
        auto* pIcon = w.GetWindow()->findChild<QLabel*>("icon");
        for (const bool bDone : {false, true}) {
            w.SetDoneLook(bDone);
            const QPixmap pm = pIcon->pixmap();
            QCOMPARE(pm.devicePixelRatio(), dpr);
            QCOMPARE(pm.size(), QSize(32, 32) * dpr);
        }
        QCOMPARE(w.GetWindow()->windowIcon().pixmap(QSize(32, 32), dpr).size(), QSize(32, 32) * dpr);
    }

    void OpenLaysOutAHiddenWindowWithoutCloseBox()
    {
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "Analyze selected folders", "first", &m_nStopped));
        const Parts p = Of(w);
        QVERIFY(!p.wnd->isVisible());
        QCOMPARE(p.message->text(), QString("first"));
        QCOMPARE(p.note->text(), QString("first"));
        QCOMPARE(p.button->text(), QString("Cancel"));
        QVERIFY(p.button->isDefault());
        QVERIFY(!p.message->wordWrap());
        QVERIFY(p.note->wordWrap());
        // A fixed size; the bar below the message, the note over the bar's place, the button
        // below both, everything inside the window and no text cut.
        QCOMPARE(p.wnd->minimumSize(), p.wnd->maximumSize());
        QVERIFY(p.bar->geometry().top() > p.message->geometry().bottom());
        QVERIFY(p.note->geometry().top() <= p.bar->geometry().top());
        QVERIFY(p.note->geometry().bottom() >= p.bar->geometry().bottom());
        QVERIFY(p.button->geometry().top() > p.note->geometry().bottom());
        for (QWidget* pPart : {(QWidget*)p.message, (QWidget*)p.bar, (QWidget*)p.note, (QWidget*)p.button})
            QVERIFY(p.wnd->rect().contains(pPart->geometry()));
        for (const QString& text : {QString("Scan folder:\n/tmp/a"), QString("Clean folder:\n/tmp/a")}) {
            w.SetMessage(text);
            QVERIFY2(Fits(p.message, text), qPrintable(text));
        }
        for (const QString& text : {QString("Cancel"), QString("Close")}) {
            w.SetButtonText(text);
            QVERIFY2(p.button->width() >= p.button->sizeHint().width(), qPrintable(text));
        }
        // Five lines fit the message area, a sixth does not.
        const QFontMetrics fm(p.message->font());
        QVERIFY(p.message->height() >= 5 * fm.height());
        QVERIFY(p.message->height() < 6 * fm.height());
        QVERIFY(!(p.wnd->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(p.wnd->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(p.wnd->cursor().shape(), Qt::BusyCursor);

        w.Show();
        QVERIFY(p.wnd->isVisible());
        QVERIFY(p.wnd->isEnabled()); // not disabled with its owner
        QCOMPARE(p.wnd->windowTitle(), QString("Analyze selected folders"));
        // Only the button closes it.
        QVERIFY(!p.wnd->close());
        QVERIFY(w.GetWindow() && p.wnd->isVisible());
    }

    void FirstClickAsksToStopSecondCloses()
    {
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "Clean selected folders", QString(), &m_nStopped));
        w.Show();
        QSignalSpy closed(&w, &CProcMsgWnd::Closed);
        QPushButton* pButton = Of(w).button;

        QTest::mouseClick(pButton, Qt::LeftButton);
        QCOMPARE(m_nStopped.load(), 1);
        QVERIFY(w.GetWindow() && w.GetWindow()->isVisible());
        QVERIFY(!m_pOwner->isEnabled());
        QCOMPARE(closed.count(), 0);

        QTest::mouseClick(pButton, Qt::LeftButton);
        QVERIFY(!w.GetWindow());
        QVERIFY(m_pOwner->isEnabled());
        QCOMPARE(closed.count(), 1);

        // A worker still finishing may go on calling: nothing happens.
        w.SetRange(0, 3, 1);
        QCOMPARE(w.StepIt(), 0);
        w.SetMessage("late");
        w.SetTitle("late");
        w.SetButtonText("late");
        w.SetDoneLook(true);
        w.HideBar();
        w.ShowNote("late", false);
        QVERIFY(m_io.m_beeps.isEmpty());
    }

    void DoneLookShowsTheNoteAndOneClickCloses()
    {
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "Analyze selected folders", QString(), &m_nStopped));
        w.Show();
        const Parts p = Of(w);
        // A run of one item: the only step returns 0.
        w.SetRange(0, 1, 1);
        w.SetMessage("Scan folder:\n/tmp/a&b\tx");
        QCOMPARE(w.StepIt(), 0);
        QCOMPARE(p.bar->value(), 1);

        w.HideBar();
        m_nStopped = 1;
        w.SetDoneLook(true);
        w.SetTitle("Analyze's result");
        w.SetButtonText("Close");
        w.ShowNote(QString(), false);
        QVERIFY(p.bar->isHidden());
        QVERIFY(p.note->isVisible());
        QCOMPARE(p.note->text(), QString());
        QCOMPARE(p.button->text(), QString("Close"));
        QCOMPARE(p.wnd->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(p.wnd->windowTitle(), QString("Analyze's result"));
        QCOMPARE(p.message->textFormat(), Qt::PlainText);
        QCOMPARE(m_io.m_beeps, QList<CUserIO::Icon>{CUserIO::iconInformation});

        w.ShowNote("quiet", true);
        QCOMPARE(m_io.m_beeps.size(), 1);

        // The longest note of a run is read whole: the button moves below it.
        const int nHeight = p.wnd->height();
        w.ShowNote("Note: 1 folder(s) is not exist. Your folderlist needs for refresh.\n"
                   "This folder(s) now marked as unselected.", true);
        QVERIFY(p.note->height() >= p.note->heightForWidth(p.note->width()));
        QVERIFY(p.button->geometry().top() > p.note->geometry().bottom());
        QVERIFY(p.wnd->height() >= nHeight);
        QVERIFY(p.button->geometry().bottom() < p.wnd->height());

        QTest::mouseClick(p.button, Qt::LeftButton);
        QVERIFY(!w.GetWindow());
        QVERIFY(m_pOwner->isEnabled());
    }

    // The result of a large run: the window grows until its longest line fits, so no
    // figure is cut; never wider than the screen.
    void ResultLinesAreNeverCut()
    {
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "Clean selected folders", QString(), &m_nStopped));
        const Parts p = Of(w);
        const int nWidth = p.wnd->width();
        w.SetDoneLook(true);
        w.SetMessage("Found:\t\t60000 file(s) in 4 selected folder(s)\nRemoved:\t59999 file(s)\n"
                     "Total found:\t5000000000 bytes (4882812.5 KB)\nTotal deleted:\t4999999999 bytes (4882812.5 KB)");
        QVERIFY2(p.message->width() >= p.message->sizeHint().width(),
                 qPrintable(QString("%1 < %2").arg(p.message->width()).arg(p.message->sizeHint().width())));
        QVERIFY(p.message->geometry().right() < p.wnd->width());
        QVERIFY(p.wnd->width() > nWidth);
        QVERIFY(p.wnd->width() <= p.wnd->screen()->availableGeometry().width());
        QCOMPARE(p.wnd->minimumSize(), p.wnd->maximumSize());
    }

    void EnterPressesTheButton()
    {
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "t", QString(), &m_nStopped));
        w.Show();
        QTest::keyClick(Of(w).button, Qt::Key_Return);
        QCOMPARE(m_nStopped.load(), 1);
    }

    // The window is active from the moment it opens, so the keys reach it: Esc, Return,
    // Enter and Space work its button as a click does, wherever the focus is in it.
    void KeysWorkTheButtonOfTheActiveWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void KeysWorkTheButtonOfTheActiveWindow()
    {
        QFETCH(int, key);
        m_pOwner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pOwner));
        CProcMsgWnd w;
        QVERIFY(w.Open(m_pOwner, "Clean selected folders", QString(), &m_nStopped));
        w.Show();
        QWidget* pWnd = w.GetWindow();
        // (Its owner being active would do for qWaitForWindowActive.)
        QTRY_COMPARE(QApplication::activeWindow(), pWnd);
        QSignalSpy closed(&w, &CProcMsgWnd::Closed);
        // To the widget with the focus, as a person's key goes.
        const auto press = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == pWnd);

        press();
        QCOMPARE(m_nStopped.load(), 1);
        QVERIFY(w.GetWindow() && pWnd->isVisible());
        QCOMPARE(closed.count(), 0);
        press();
        QVERIFY(!w.GetWindow());
        QCOMPARE(closed.count(), 1);
        QVERIFY(m_pOwner->isEnabled());
    }

private:
    CScriptedUserIO m_io;
    QMainWindow* m_pOwner = nullptr;
    std::atomic<int> m_nStopped{0};
};

QTEST_MAIN(ProcMsgWndTest)
#include "proc_msg_wnd_test.moc"
