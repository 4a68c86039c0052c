// The menus as a keyboard user meets them, in English and in German: every command has a
// mnemonic of its own within its menu, the menu bar's titles too, and the texts a person
// reads stay as they are; F1 opens the help contents.
#include "ui/ui_test_main.h"

#include "model/kv_doc.h"
#include "platform/volumes.h"
#include "support/scripted_user_io.h"
#include "ui/frame_fixture.h"
#include "ui/menu_keys.h"
#include "ui/search/file_clean_dlg.h"

#include <QMenuBar>
#include <QToolButton>
#include <QTranslator>
#include <memory>

namespace
{
// The commands of a menu, without the recent files' placeholder (a text, not a command).
QList<QAction*> Commands(const QMenu* pMenu)
{
    QList<QAction*> commands;
    for (QAction* p : pMenu->actions())
        if (p->objectName() != QLatin1String("recentPlaceholder"))
            commands.append(p);
    return commands;
}
} // namespace

class CMenuKeysTest : public QObject
{
    Q_OBJECT

    // Installs the German translations for the rows that ask for them.
    std::unique_ptr<QTranslator> Language(const QString& language)
    {
        if (language != QLatin1String("de"))
            return nullptr;
        auto pGerman = std::make_unique<QTranslator>();
        if (!pGerman->load(QStringLiteral("kelvane_de"), QStringLiteral(KV_TRANSLATIONS_DIR)))
            return nullptr;
        QCoreApplication::installTranslator(pGerman.get());
        return pGerman;
    }

private slots:
    void everyCommandHasItsOwnKey_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }
    void everyCommandHasItsOwnKey()
    {
        QFETCH(QString, language);
        const std::unique_ptr<QTranslator> pGerman = Language(language);
        QCOMPARE(pGerman != nullptr, language == "de");
        CScriptedUserIO io;
        CFrameFixture f({"/tmp"});
        QStringList faults = MnemonicFaults(f.frame.menuBar()->actions());
        QStringList visible;
        for (QAction* pTitle : f.frame.menuBar()->actions()) {
            for (const QString& fault : MnemonicFaults(Commands(pTitle->menu())))
                faults.append(VisibleText(pTitle->text()) + ": " + fault);
            for (QAction* p : Commands(pTitle->menu()))
                if (!p->isSeparator())
                    visible.append(VisibleText(p->text()));
        }
        const std::unique_ptr<QMenu> pContext(f.frame.CreateContextMenu());
        for (const QString& fault : MnemonicFaults(pContext->actions()))
            faults.append("context menu: " + fault);
        CFileCleanDlg shortMode(std::vector<CVolume>{{"/", "/", driveFixed}}, true);
        for (const QString& fault : MnemonicFaults(shortMode.findChild<QToolButton*>("shortMenu")->menu()->actions()))
            faults.append("File Clean: " + fault);
        if (pGerman)
            QCoreApplication::removeTranslator(pGerman.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        if (language == "en") {
            // Only the marks were added: the texts read as they always did.
            QCOMPARE(visible, (QStringList{"New", "Open...", "Save", "Save As...", "Exit", "Find", "Select All",
                                           "Unselect All", "Invert selection", "Preferences...", "Toolbar",
                                           "Status Bar", "Space", "Clean options", "Set clean options", "Explore",
                                           "Properties", "Add manually", "Find and add", "Remove selected from list",
                                           "Remove all from list", "Refresh list", "Analyzing selected",
                                           "Preview selected", "Cleaning selected", "File clean", "Clean history",
                                           "Create shortcut", "Contents", "About ..."}));
        }
    }

    // F1 opens the help contents from the main window and from the short mode's window.
    void f1OpensTheHelp()
    {
        CScriptedUserIO io;
        CFrameFixture f({});
        f.frame.show();
        QApplication::setActiveWindow(&f.frame);
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        QTest::keyClick(&f.frame, Qt::Key_F1);
        QCOMPARE(io.m_calls.size(), 1);
        QVERIFY(io.m_calls[0].startsWith("open:") && io.m_calls[0].endsWith("/contents.htm"));

        CFileCleanDlg shortMode(std::vector<CVolume>{{"/", "/", driveFixed}}, true);
        shortMode.show();
        QApplication::setActiveWindow(&shortMode);
        QVERIFY(QTest::qWaitForWindowActive(&shortMode));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shortMode, Qt::Key_F1);
        QCOMPARE(io.m_calls.size(), 2);
        QVERIFY(io.m_calls[1].endsWith("/contents.htm"));
    }
};

KV_UI_TEST_MAIN(CMenuKeysTest)
#include "menu_keys_test.moc"
