// Every window as a screen reader meets it: walked through QAccessible, each input (fields,
// lists, tables, trees, choices, buttons) has a name, so a person who cannot see the
// labels still knows what each one is for (a choice by the label it is labelled by).
#include "ui/ui_test_main.h"

#include "ui/every_window.h"

#include <QAccessible>
#include <QTabWidget>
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
    // Qt names a choice by the value it holds ("Daily") on Linux, and tells what it chooses
    // through the label it is labelled by: that label must be there.
    const bool bUnlabelledChoice = role == QAccessible::ComboBox && pIface->relations(QAccessible::Label).isEmpty();
    if (IsInput(role) && (pIface->text(QAccessible::Name).trimmed().isEmpty() || bUnlabelledChoice)) {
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
        for (const QString& name : CEveryWindow::Names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyInputHasAName()
    {
        QFETCH(QString, window);
        CEveryWindow windows;
        const std::unique_ptr<QWidget> pWindow(windows.Make(window));
        int nInputs = 0;
        const QStringList unnamed = UnnamedInputs(*pWindow, nInputs);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QVERIFY(nInputs > 0); // the walk reached the window's inputs (every one has a button)
    }
};

KV_UI_TEST_MAIN(CAccessibilityTest)
#include "accessibility_test.moc"
