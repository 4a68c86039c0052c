/*
 * Builds the tool button whose menu holds the short mode's commands. Each action is connected with
 * the dialog as its context, so its slot runs only while the dialog exists. The menu belongs to
 * the button, and the button belongs to the dialog.
 */
#include "ui/search/short_mode_menu.h"

#include "ui/about_dlg.h"
#include "ui/clean_history_dlg.h"
#include "ui/help_contents.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QToolButton>

QToolButton* ShortModeMenuButton(QDialog* pDialog, int nContinueResult)
{
    // The texts are File Clean's, translated with the dialog.
    auto* pMenuButton = new QToolButton(pDialog);
    pMenuButton->setObjectName(QStringLiteral("shortMenu"));
    pMenuButton->setText(QCoreApplication::translate("CFileCleanDlg", "Menu"));
    // With an instant popup, a click opens the menu at once, and the button has no action of its
    // own.
    pMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* pMenu = new QMenu(pMenuButton);
    pMenu
        ->addAction(QCoreApplication::translate("CFileCleanDlg", "&Continue with KV full mode"), pDialog,
                    [pDialog, nContinueResult] { pDialog->done(nContinueResult); })
        ->setObjectName(QStringLiteral("continueFullMode"));
    pMenu->addSeparator();
    pMenu
        ->addAction(QCoreApplication::translate("CFileCleanDlg", "C&lean history"), pDialog,
                    [pDialog] { CCleanHistoryDlg::Open(pDialog); })
        ->setObjectName(QStringLiteral("cleanHistory"));
    QAction* pHelp = pMenu->addAction(QCoreApplication::translate("CFileCleanDlg", "&Help contents"), pDialog,
                                      [] { OnHelpContents(); });
    // F1 as in every desktop program: the dialog is the short mode's only window.
    pHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // A shortcut works only from an action placed in a visible widget, and the menu is hidden
    // until it opens, so the action is also added to the dialog for F1 to work there.
    pDialog->addAction(pHelp);
    pMenu->addAction(QCoreApplication::translate("CFileCleanDlg", "&About Kelvane ..."), pDialog,
                     [pDialog] { CAboutDlg::Open(pDialog); });
    pMenuButton->setMenu(pMenu);
    return pMenuButton;
}
