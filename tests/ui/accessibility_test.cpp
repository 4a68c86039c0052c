// Every window as a screen reader meets it: walked through QAccessible, each input (fields,
// lists, tables, trees, choices, buttons) has a name, so a person who cannot see the
// labels still knows what each one is for.
#include "ui/ui_test_main.h"

#include "model/folder_data.h"
#include "model/kv_doc.h"
#include "support/scripted_user_io.h"
#include "ui/about_dlg.h"
#include "ui/clean_confirm_dlg.h"
#include "ui/find_dlg.h"
#include "ui/folder_chooser_dlg.h"
#include "ui/main_frame.h"
#include "ui/options/folder_property_sheet.h"
#include "ui/options/set_options_dlg.h"
#include "ui/properties_dlg.h"
#include "ui/refresh_folder_dlg.h"
#include "ui/search/file_clean_dlg.h"
#include "ui/search/find_folder_dlg.h"
#include "ui/shortcut/create_shortcut_dlg.h"
#include "ui/space/space_dlg.h"
#include "ui/tray/event_property_sheet.h"

#include <QAccessible>
#include <QTabWidget>
#include <functional>
#include <memory>

namespace {

// The roles a person acts on.
bool IsInput(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PushButton:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// The inputs without a name, by object name and class, found below the interface; nInputs
// counts every input met.
void Unnamed(QAccessibleInterface* pIface, QStringList& out, int& nInputs)
{
    // Hidden parts count too (File Clean's found list before "Advanced >>"); Qt's own
    // helpers (a tool bar's overflow button) are Qt's to name.
    if (!pIface || !pIface->isValid() ||
        (pIface->object() && pIface->object()->objectName().startsWith(QLatin1String("qt_"))))
        return;
    const QAccessible::Role role = pIface->role();
    nInputs += IsInput(role) ? 1 : 0;
    if (IsInput(role) && pIface->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* pObject = pIface->object();
        out.append(pObject ? QString::fromLatin1(pObject->metaObject()->className()) + " '" + pObject->objectName() + "'"
                           : QStringLiteral("role %1").arg(int(role)));
    }
    // A list's rows and cells are its content, named by what they show; a combo box's
    // popup list is its own.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree ||
        role == QAccessible::ComboBox)
        return;
    for (int i = 0; i < pIface->childCount(); ++i)
        Unnamed(pIface->child(i), out, nInputs);
}

} // namespace

class CAccessibilityTest : public QObject
{
    Q_OBJECT

    // Shows the window, walks it, and walks each page of its tab widgets too.
    static QStringList UnnamedInputs(QWidget& window, int& nInputs)
    {
        window.show();
        QStringList out;
        const auto walk = [&] { Unnamed(QAccessible::queryAccessibleInterface(&window), out, nInputs); };
        walk();
        for (QTabWidget* pTabs : window.findChildren<QTabWidget*>()) {
            for (int i = 1; i < pTabs->count(); ++i) {
                pTabs->setCurrentIndex(i);
                walk();
            }
        }
        out.removeDuplicates();
        return out;
    }

private slots:
    void everyInputHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"main window", "File Clean", "Find folder", "Find", "Create shortcut",
                                 "Event properties", "Folder properties", "Set clean options", "Refresh folder",
                                 "Clean selected", "About", "Properties", "Select folder", "Space"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyInputHasAName()
    {
        QFETCH(QString, window);
        CScriptedUserIO io;
        CKVDoc doc;
        CFolderData rec;
        rec.SetPath("/tmp");
        int32_t nChanged = 0;
        CEventSettings settings;
        const std::vector<CVolume> volumes{{"/", "/", driveFixed}, {"/media/usb", "USB", driveRemovable}};
        const std::map<QString, std::function<QWidget*()>> make{
            {"main window", [&] { return new CMainFrame(&doc); }},
            {"File Clean", [&] { return new CFileCleanDlg(volumes, false); }},
            {"Find folder", [&] { return new CFindFolderDlg(&doc, volumes); }},
            {"Find", [&] { return new CFindDlg(nullptr); }},
            {"Create shortcut", [&] { return new CCreateShortcutDlg(); }},
            {"Event properties", [&] { return new CEventPropertySheet(settings); }},
            {"Folder properties", [&] { return new CFolderPropertySheet("Folder properties", rec, &nChanged); }},
            {"Set clean options", [&] { return new CSetOptionsDlg(rec, "Set clean options"); }},
            {"Refresh folder", [&] { return new CRefreshFolderDlg("/tmp/gone", "No such file or directory."); }},
            {"Clean selected", [&] { return new CCleanConfirmDlg(); }},
            {"About", [&] { return new CAboutDlg(); }},
            {"Properties", [&] { return new CPropertiesDlg("/tmp"); }},
            {"Select folder", [&] { return new CFolderChooserDlg("Select folder:", "/tmp"); }},
            {"Space", [&] { return new CSpaceDlg(nullptr); }},
        };
        const std::unique_ptr<QWidget> pWindow(make.at(window)());
        int nInputs = 0;
        const QStringList unnamed = UnnamedInputs(*pWindow, nInputs);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QVERIFY(nInputs > 0); // the walk reached the window's inputs (every one has a button)
    }
};

KV_UI_TEST_MAIN(CAccessibilityTest)
#include "accessibility_test.moc"
