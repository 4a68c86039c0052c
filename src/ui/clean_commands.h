#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>

class CKVView;
class CProcMsgWnd;

// "Analyzing selected" and "Cleaning selected" of the folder list view: the confirmation,
// the progress window and the worker over the selected rows.
class CCleanCommands : public QObject
{
    Q_OBJECT
public:
    explicit CCleanCommands(CKVView* pView);
    ~CCleanCommands() override;

    void OnAnalyzeSelected(); // 32777
    void OnCleanSelected();   // 32783
    // True while a worker of an earlier run has not finished.
    bool IsRunning() const;

private:
    CKVView* m_pView;
};
