// Every window as a keyboard user meets it: Tab visits each control that takes the focus
// once, is trapped nowhere (a multi-line field types no tab into itself), follows the order
// the window shows its controls in, and Shift+Tab walks the same way back.
#include "ui/ui_test_main.h"

#include "ui/every_window.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <memory>

namespace
{

// A widget or a layout between the window and a control, with its place on the window.
struct CNode
{
    const void* m_pId;
    QRect m_rect;
};

// The layouts from pLayout down to the one that holds w, outermost first.
bool LayoutsTo(QLayout* pLayout, const QWidget* w, QList<QLayout*>& chain)
{
    for (int i = 0; i < pLayout->count(); ++i) {
        QLayoutItem* pItem = pLayout->itemAt(i);
        if (pItem->widget() == w || (pItem->layout() && LayoutsTo(pItem->layout(), w, chain))) {
            chain.prepend(pLayout);
            return true;
        }
    }
    return false;
}

// The way from the window down to w: each widget and each layout on it.
QList<CNode> WayTo(QWidget* w, const QWidget* pWindow)
{
    QList<CNode> way;
    for (QWidget* p = w; p && p != pWindow; p = p->parentWidget()) {
        way.prepend({p, QRect(p->mapTo(pWindow, QPoint()), p->size())});
        QWidget* pParent = p->parentWidget();
        QList<QLayout*> chain;
        if (pParent && pParent->layout() && LayoutsTo(pParent->layout(), p, chain)) {
            const QPoint origin = pParent == pWindow ? QPoint() : pParent->mapTo(pWindow, QPoint());
            for (auto it = chain.crbegin(); it != chain.crend(); ++it)
                way.prepend({*it, (*it)->geometry().translated(origin)});
        }
    }
    return way;
}

// Whether b comes after a as the window shows them: below the widget or layout that holds a
// where the two part, or in the same row to its right. So the controls of a column laid out
// beside another come before that column, as a person reads a form.
bool ComesAfter(QWidget* a, QWidget* b, const QWidget* pWindow)
{
    const QList<CNode> wayA = WayTo(a, pWindow);
    const QList<CNode> wayB = WayTo(b, pWindow);
    qsizetype k = 0;
    while (k < wayA.size() && k < wayB.size() && wayA[k].m_pId == wayB[k].m_pId)
        ++k;
    if (k == wayA.size() || k == wayB.size())
        return true; // one holds the other
    const QRect ra = wayA[k].m_rect;
    const QRect rb = wayB[k].m_rect;
    const bool bSameRow = rb.top() < ra.bottom() && ra.top() < rb.bottom();
    return bSameRow ? rb.center().x() > ra.center().x() : rb.center().y() > ra.center().y();
}

// The widget that takes the focus for w.
QWidget* Focused(QWidget* w)
{
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

QString Name(const QWidget* w)
{
    const QString name = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
    return QString::fromLatin1(w->metaObject()->className()) + " '" + name + "'";
}

// The controls Tab must reach: shown, enabled, taking the focus by Tab.
QList<QWidget*> TabStops(QWidget& window)
{
    QList<QWidget*> stops;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QWidget* f = Focused(w);
        // Tab enters a group of choices at the checked one; the arrows reach the others.
        const auto* pRadio = qobject_cast<QRadioButton*>(w);
        if (pRadio && !pRadio->isChecked())
            continue;
        if (f == w && w->isVisibleTo(&window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            w->window() == &window && !stops.contains(w))
            stops.append(w);
    }
    return stops;
}

// The focus after each press of key from the current one, until it comes back; empty where
// a press leaves the focus where it was (a trap).
QList<QWidget*> Walk(Qt::Key key, Qt::KeyboardModifiers modifiers, qsizetype nMax, QString& trap)
{
    QWidget* const pStart = QApplication::focusWidget();
    QList<QWidget*> walk{pStart};
    for (qsizetype i = 0; i <= nMax; ++i) {
        QWidget* pBefore = QApplication::focusWidget();
        QTest::keyClick(pBefore, key, modifiers);
        QWidget* pNow = QApplication::focusWidget();
        if (pNow == pBefore && nMax > 1) {
            trap = Name(pBefore);
            return {};
        }
        if (pNow == pStart)
            return walk;
        if (walk.contains(pNow))
            break; // a cycle that does not come back to the start: the check of every stop says so
        walk.append(pNow);
    }
    return walk;
}

} // namespace

class CTabOrderTest : public QObject
{
    Q_OBJECT

private slots:
    void tabFollowsTheWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& name : CEveryWindow::Names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void tabFollowsTheWindow()
    {
        QFETCH(QString, window);
        CEveryWindow windows;
        const std::unique_ptr<QWidget> pWindow(windows.Make(window));
        pWindow->show();
        QApplication::setActiveWindow(pWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(pWindow.get()));
        // Each page of a tab widget in turn (the pages' controls are Tab stops only while shown).
        QList<QTabWidget*> tabs = pWindow->findChildren<QTabWidget*>();
        const int nPages = tabs.isEmpty() ? 1 : tabs.first()->count();
        for (int nPage = 0; nPage < nPages; ++nPage) {
            if (!tabs.isEmpty())
                tabs.first()->setCurrentIndex(nPage);
            const QList<QWidget*> stops = TabStops(*pWindow);
            QVERIFY(!stops.isEmpty());
            if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != pWindow.get())
                stops.first()->setFocus(Qt::TabFocusReason);
            QVERIFY(QApplication::focusWidget());

            QString trap;
            const QList<QWidget*> forth = Walk(Qt::Key_Tab, Qt::NoModifier, stops.size(), trap);
            QVERIFY2(trap.isEmpty(), qPrintable("Tab stays in " + trap));
            QStringList missed;
            for (QWidget* w : stops)
                if (!forth.contains(w))
                    missed.append(Name(w));
            QStringList walked;
            for (QWidget* w : forth)
                walked.append(Name(w));
            QVERIFY2(missed.isEmpty(), qPrintable("Tab never reaches " + missed.join(", ") + " in " + walked.join(", ")));
            QCOMPARE(forth.size(), stops.size());

            // In the window's order: one step back only, where the walk starts again.
            QStringList back;
            for (qsizetype i = 0; i < forth.size(); ++i) {
                QWidget* a = forth[i];
                QWidget* b = forth[(i + 1) % forth.size()];
                if (!ComesAfter(a, b, pWindow.get()))
                    back.append(Name(a) + " -> " + Name(b));
            }
            QVERIFY2(forth.size() == 1 || back.size() == 1, qPrintable(back.join("; ")));

            const QList<QWidget*> backwards = Walk(Qt::Key_Backtab, Qt::ShiftModifier, stops.size(), trap);
            QVERIFY2(trap.isEmpty(), qPrintable("Shift+Tab stays in " + trap));
            QList<QWidget*> reversed{forth.first()};
            for (qsizetype i = forth.size() - 1; i > 0; --i)
                reversed.append(forth[i]);
            QCOMPARE(backwards, reversed);
        }
    }

    // A multi-line field keeps Ctrl+Tab for the tab character some comments want.
    void commentTakesATabWithCtrl()
    {
        CEveryWindow windows;
        const std::unique_ptr<QWidget> pWindow(windows.Make("Folder properties"));
        pWindow->show();
        QApplication::setActiveWindow(pWindow.get());
        QVERIFY(QTest::qWaitForWindowActive(pWindow.get()));
        auto* pComment = pWindow->findChild<QPlainTextEdit*>("comment");
        QVERIFY(pComment);
        pComment->setFocus();
        pComment->clear();
        QTest::keyClick(pComment, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pComment->toPlainText(), QStringLiteral("\t"));
        QCOMPARE(QApplication::focusWidget(), pComment);
        QTest::keyClick(pComment, Qt::Key_Tab);
        QCOMPARE(pComment->toPlainText(), QStringLiteral("\t"));
        QVERIFY(QApplication::focusWidget() != pComment);
    }
};

KV_UI_TEST_MAIN(CTabOrderTest)
#include "tab_order_test.moc"
