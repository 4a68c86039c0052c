#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Refresh folder": asks whether a folder that cannot be found leaves the list.
class CRefreshFolderDlg : public QDialog
{
    Q_OBJECT
public:
    enum Result { resCancel = 2, resYesToAll = 5, resYes = 6, resNo = 7 };

    CRefreshFolderDlg(const QString& path, const QString& cause, QWidget* pParent = nullptr);

    // Escape and the close box answer Cancel.
    void reject() override;

    // Runs the dialog modally and returns its result. Tests put their own answers in place
    // of the window with SetAnswerProvider; an empty provider restores the window.
    using AnswerProvider = std::function<int(QWidget* pParent, const QString& path, const QString& cause)>;
    static int Ask(QWidget* pParent, const QString& path, const QString& cause);
    static void SetAnswerProvider(AnswerProvider provider);

    QLabel* m_pCause;     // 1036
    QLineEdit* m_pPath;   // 1017
    QPushButton* m_pYes;      // 1022
    QPushButton* m_pYesToAll; // 1021
    QPushButton* m_pNo;       // 1023
    QPushButton* m_pCancel;   // 2

protected:
    void showEvent(QShowEvent* pEvent) override;
};
