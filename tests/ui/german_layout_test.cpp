// The windows whose texts grow in German: no column header is cut and the Preferences
// explanation shows every line. English is checked the same way.
#include "ui/ui_test_main.h"

#include "support/scripted_user_io.h"
#include "ui/clean_history_dlg.h"
#include "ui/frame_fixture.h"
#include "ui/preferences_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTranslator>
#include <QTreeWidget>
#include <memory>

namespace
{
// The headers narrower than their text, by text.
QStringList CutHeaders(const QHeaderView* pHeader)
{
    QStringList cut;
    for (int i = 0; i < pHeader->count(); ++i) {
        // The last section stretches to the view's edge: its width is the view's business.
        if (pHeader->stretchLastSection() && i == pHeader->count() - 1)
            continue;
        if (pHeader->sectionSize(i) < pHeader->sectionSizeHint(i))
            cut.append(pHeader->model()->headerData(i, pHeader->orientation()).toString());
    }
    return cut;
}
} // namespace

class CGermanLayoutTest : public QObject
{
    Q_OBJECT

    QTranslator m_german;

private slots:
    void init()
    {
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("German")) {
            QVERIFY(m_german.load(QStringLiteral("kelvane_de"), QStringLiteral(KV_TRANSLATIONS_DIR)));
            QCoreApplication::installTranslator(&m_german);
        }
    }
    void cleanup() { QCoreApplication::removeTranslator(&m_german); }

    void headersAreWhole_data()
    {
        QTest::addColumn<QString>("expected"); // a header text the row must show
        QTest::newRow("English") << "Last Clean";
        QTest::newRow("German") << "Letzte Bereinigung";
    }
    void headersAreWhole()
    {
        QFETCH(QString, expected);
        CScriptedUserIO io;
        CFrameFixture f({"/tmp"});
        f.frame.show();
        const QHeaderView* pColumns = f.view()->horizontalHeader();
        QCOMPARE(pColumns->model()->headerData(1, Qt::Horizontal).toString(), expected);
        QCOMPARE(CutHeaders(pColumns), QStringList());
        CCleanHistoryDlg history;
        history.show();
        for (const char* name : {"runs", "files"}) {
            const auto* pList = history.findChild<QTreeWidget*>(name);
            QVERIFY(pList);
            QVERIFY2(CutHeaders(pList->header()).isEmpty(), qPrintable(CutHeaders(pList->header()).join(", ")));
        }
    }

    void preferencesShowEveryLine_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("English") << 0;
        QTest::newRow("German") << 0;
    }
    void preferencesShowEveryLine()
    {
        CPreferencesDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const auto* pHint = dlg.findChild<QLabel*>("hint");
        QVERIFY(pHint);
        // The label has the height its wrapped lines need, and lies inside the dialog.
        QVERIFY2(pHint->height() >= pHint->heightForWidth(pHint->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(pHint->height()).arg(pHint->heightForWidth(pHint->width()))));
        QVERIFY(dlg.rect().contains(QRect(pHint->mapTo(&dlg, QPoint()), pHint->size())));
    }
};

KV_UI_TEST_MAIN(CGermanLayoutTest)
#include "german_layout_test.moc"
