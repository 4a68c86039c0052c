#pragma once

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// A dialog's control of type T found by its object name; a missing one ends the test run,
// as every later check would fail on it.
template <class T>
T* C(const QWidget& w, const char* pszName)
{
    T* p = w.findChild<T*>(QLatin1String(pszName));
    if (!p)
        qFatal("no control %s", pszName);
    return p;
}

// The controls of the folder dialogs, found by their object names: the dialogs keep their
// widgets to themselves. A control the dialog does not have stays null.
struct CControls
{
    explicit CControls(const QWidget& dlg)
        : m_pTabs(dlg.findChild<QTabWidget*>()), m_pButtons(dlg.findChild<QDialogButtonBox*>()),
          m_pPath(dlg.findChild<QLineEdit*>("path")), m_pAdded(dlg.findChild<QLabel*>("added")),
          m_pLastClean(dlg.findChild<QLabel*>("lastClean")), m_pLastResult(dlg.findChild<QLabel*>("lastResult")),
          m_pComment(dlg.findChild<QPlainTextEdit*>("comment")),
          m_pExcludeProgram(dlg.findChild<QCheckBox*>("excludeProgram")),
          m_pExcludeLibrary(dlg.findChild<QCheckBox*>("excludeLibrary")),
          m_pExcludeNoExt(dlg.findChild<QCheckBox*>("excludeNoExt")),
          m_pExcludeCustom(dlg.findChild<QCheckBox*>("excludeCustom")),
          m_pExcludeList(dlg.findChild<QLineEdit*>("excludeList")),
          m_pIncludeNoExt(dlg.findChild<QCheckBox*>("includeNoExt")),
          m_pIncludeOnly(dlg.findChild<QCheckBox*>("includeOnly")),
          m_pIncludeList(dlg.findChild<QLineEdit*>("includeList")), m_pHint(dlg.findChild<QLabel*>("hint")),
          m_pIncludeHint(dlg.findChild<QLabel*>("includeHint") ? dlg.findChild<QLabel*>("includeHint") : m_pHint),
          m_pSet(dlg.findChild<QPushButton*>("set")), m_pCancel(dlg.findChild<QPushButton*>("cancel")),
          m_pKind(dlg.findChild<QLabel*>("kind")), m_pSize(dlg.findChild<QLabel*>("size")),
          m_pModified(dlg.findChild<QLabel*>("modified")), m_pPermissions(dlg.findChild<QLabel*>("permissions"))
    {
    }
    QList<QCheckBox*> Boxes() const
    {
        return {m_pExcludeProgram, m_pExcludeLibrary, m_pExcludeNoExt, m_pExcludeCustom, m_pIncludeNoExt, m_pIncludeOnly};
    }

    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
    QLineEdit* m_pPath;
    QLabel* m_pAdded;
    QLabel* m_pLastClean;
    QLabel* m_pLastResult;
    QPlainTextEdit* m_pComment;
    QCheckBox* m_pExcludeProgram;
    QCheckBox* m_pExcludeLibrary;
    QCheckBox* m_pExcludeNoExt;
    QCheckBox* m_pExcludeCustom;
    QLineEdit* m_pExcludeList;
    QCheckBox* m_pIncludeNoExt;
    QCheckBox* m_pIncludeOnly;
    QLineEdit* m_pIncludeList;
    QLabel* m_pHint;
    QLabel* m_pIncludeHint;
    QPushButton* m_pSet;
    QPushButton* m_pCancel;
    QLabel* m_pKind;
    QLabel* m_pSize;
    QLabel* m_pModified;
    QLabel* m_pPermissions;
};
