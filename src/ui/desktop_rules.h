#pragma once

#include <QObject>

class QWidget;

// What every window of the program keeps to, as the desktop's own programs do, installed
// once on the application:
// - a main window or dialog is kept within its screen's available area when it is shown
//   or restored (at a large scale factor the sizes the windows were laid out for can
//   exceed it);
// - Shift+F10 opens the context menu of the focused widget, as the Menu key does.
class CDesktopRules : public QObject
{
    Q_OBJECT
public:
    // Rules that hold while they are installed as an event filter of the application.
    using QObject::QObject;
    // Installs the rules on the running application for its whole life (once).
    static void Install();

    // A main window or dialog the window manager places: the windows kept on the screen.
    static bool IsManagedWindow(const QWidget& widget);
    // Moves the window, frame included, into its screen's available area, first shrinking
    // it to that area where its minimum size allows.
    static void KeepOnScreen(QWidget* pWindow);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

};
