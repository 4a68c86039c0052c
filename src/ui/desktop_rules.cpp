#include "ui/desktop_rules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

void CDesktopRules::Install()
{
    if (!qApp || qApp->findChild<CDesktopRules*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new CDesktopRules(qApp));
}

bool CDesktopRules::IsManagedWindow(const QWidget& widget)
{
    // Windows that bypass the window manager are placed by whoever holds them: the tray
    // icon's window lives inside the notification area's slot, at a place relative to it.
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
           !widget.windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

void CDesktopRules::KeepOnScreen(QWidget* pWindow)
{
    const QScreen* pScreen = pWindow->screen();
    if (!pScreen || pWindow->isMaximized() || pWindow->isFullScreen())
        return;
    const QRect area = pScreen->availableGeometry();
    // The frame the window manager added; before it has framed the window, room for a
    // usual title bar and border.
    const QRect inner = pWindow->geometry();
    const QRect outer = pWindow->frameGeometry();
    QSize frame = outer.size() - inner.size();
    if (frame.isNull() && !pWindow->windowFlags().testFlag(Qt::FramelessWindowHint))
        frame = QSize(4, pWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pWindow) + 4);
    const QSize size = inner.size().boundedTo(area.size() - frame).expandedTo(pWindow->minimumSize());
    if (size != inner.size())
        pWindow->resize(size);
    const QSize whole = size + frame;
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - whole.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - whole.height()));
    if (x != outer.left() || y != outer.top())
        pWindow->move(x, y); // a window's position is its frame's
}

bool CDesktopRules::eventFilter(QObject* pObject, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Show:
    case QEvent::WindowStateChange: {
        auto* pWidget = qobject_cast<QWidget*>(pObject);
        if (!pWidget || !IsManagedWindow(*pWidget))
            break;
        // Once placed, and again when the window manager has framed it (its frame is known
        // only then).
        for (int nDelay : {0, 300})
            QTimer::singleShot(nDelay, pWidget, [pWindow = QPointer<QWidget>(pWidget)] {
                if (pWindow && pWindow->isVisible())
                    KeepOnScreen(pWindow);
            });
        break;
    }
    case QEvent::KeyPress: {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        auto* pWidget = qobject_cast<QWidget*>(pObject);
        if (pKey->key() != Qt::Key_F10 || pKey->modifiers() != Qt::ShiftModifier || !pWidget ||
            pWidget != QApplication::focusWidget())
            break;
        // Where the Menu key would open it: a list's menu at its current item.
        QPoint pos = pWidget->rect().center();
        QWidget* pTarget = pWidget;
        if (auto* pView = qobject_cast<QAbstractItemView*>(pWidget)) {
            pTarget = pView->viewport();
            if (pView->currentIndex().isValid())
                pos = pView->visualRect(pView->currentIndex()).center();
        }
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, pTarget->mapToGlobal(pos));
        QApplication::sendEvent(pTarget, &menu);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(pObject, pEvent);
}
