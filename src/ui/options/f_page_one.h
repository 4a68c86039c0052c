#pragma once

#include <QWidget>
#include <cstdint>

class CCleanOptionGroup;
class CFolderData;
struct CKVDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The "General" page of the folder's property sheet: path, dates and last result to read,
// clean options and comment to edit. It edits the live record.
class CFPageOne : public QWidget
{
    Q_OBJECT
public:
    // *pChanged becomes 1 on every apply.
    CFPageOne(CFolderData& rec, int32_t* pChanged, QWidget* pParent = nullptr);

    // Stores the comment and the options into the record.
    void Apply();

signals:
    // The user changed an option or the comment.
    void changed();

private:
    QLineEdit* m_pPath;
    QLabel* m_pAdded;
    QLabel* m_pLastClean;
    QLabel* m_pLastResult;
    CCleanOptionGroup* m_pOptions;
    QPlainTextEdit* m_pComment;
    CFolderData& m_rec;
    int32_t* m_pChanged;
};
