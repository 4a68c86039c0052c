#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless Find dialog of the folder list: a text, Match whole word only, Match case
// and the direction. Each "Find Next" is handed to the view through FindNext.
class CFindDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CFindDlg(QWidget* pParent);

    QString FindText() const;
    bool MatchWholeWord() const;
    bool MatchCase() const;
    bool SearchDown() const;

    // For tests and callers that set the dialog's fields.
    void SetFields(const QString& text, bool bWholeWord, bool bMatchCase, bool bDown);
    // Moves the dialog off the area (global coordinates, the row just found) when it
    // covers it: below the area where the screen has room, else above it.
    void KeepClearOf(const QRect& area);

signals:
    void FindNext();

private:
    QLineEdit* m_pEdit;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pMatchCase;
    QRadioButton* m_pUp;
    QRadioButton* m_pDown;
    QPushButton* m_pFindNext;
};
