#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

// Closes the modal window that a check inside OnNextModal left open.
inline void CloseModal(QWidget* pModal)
{
    if (!pModal || !pModal->isVisible())
        return;
    if (auto* pDlg = qobject_cast<QDialog*>(pModal))
        pDlg->reject();
    else
        pModal->close();
}

// Runs action on the modal dialog that opens next, from its own event loop. A check that
// fails inside action returns from it at once with the dialog still open; whatever modal
// window is open then is closed here, so the failing test ends instead of waiting for a
// person (or for ctest's time limit). A dialog of another type also fails the test.
template <class TDialog = QWidget>
void OnNextModal(std::function<void(TDialog*)> action)
{
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* pModal = QApplication::activeModalWidget();
        auto* pDlg = qobject_cast<TDialog*>(pModal);
        if (pDlg)
            action(pDlg);
        CloseModal(pModal);
        if (!pDlg)
            QFAIL(qPrintable(QStringLiteral("the expected dialog is not open, but: %1")
                                 .arg(pModal ? pModal->windowTitle() : QStringLiteral("none"))));
    });
}
