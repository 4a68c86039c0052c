#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The small window that stands over the main window while a run works on a worker thread:
// caption, icon, a message of up to five lines, a bar and one button. While the run goes
// on the button asks it to stop (a second click closes the window); once the run has ended
// it closes the window. The object outlives its window: after the closing click every
// operation does nothing, so the events of a worker that is still finishing may still
// arrive. Lives on the interface thread; the window side of a run (CCleanCommands) turns
// the worker's events into its operations.
class QFontMetrics;

class CProcMsgWnd : public QObject
{
    Q_OBJECT
public:
    explicit CProcMsgWnd(QObject* pParent = nullptr);
    ~CProcMsgWnd() override;

    // Creates the window hidden, laid out and centred over pOwner (none: the application's
    // main window). *pnStopped is the run's flag: 0 while it goes on, then 1 once a stop was
    // asked for (the first click sets it) or the run has ended; while it is 0 the button
    // asks to stop, afterwards it closes. pnStopped must stay alive as long as this object.
    bool Open(QWidget* pOwner, const QString& title, const QString& message,
              std::atomic<int>* pnStopped);
    // Shows the window in front and active: Esc, Space and Return work its button.
    void Show();
    // Once the done look is set, the message is the result: the window widens to fit it.
    void SetMessage(const QString& text);
    void SetTitle(const QString& text);
    void SetButtonText(const QString& text);
    void SetRange(int nLower, int nUpper, int nStep);
    // Advances the bar by nSteps steps at once (a run's window side shows several folders
    // in one update); the bar's position before them, 0 once the window has closed.
    int StepIt(int nSteps = 1);
    void SetDoneLook(bool bDone);
    void HideBar();
    void ShowNote(const QString& text, bool bSilent);
    // Once the run has ended: a second button beside the closing one, which runs fnAction
    // once and is then grayed.
    void OfferAction(const QString& text, std::function<void()> fnAction);

    // Closes the window as the closing click of an ended run does (enabling the owner);
    // nothing while the run goes on.
    void Close();

    // The window while it exists; none before Open and after the closing click.
    QWidget* GetWindow() const { return m_pWnd; }

signals:
    // The closing click has enabled the owner again and the window is going away.
    void Closed();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnButton();
    void Layout();
    static int AverageLetterWidth(const QFontMetrics& fm);
    void UpdateCursor();
    void DestroyWindow();

    QPointer<QWidget> m_pOwner;
    QLabel* m_pNote = nullptr;
    std::atomic<int>* m_pnStopped = nullptr;
    QLabel* m_pIcon = nullptr;
    QPushButton* m_pButton = nullptr;
    QPushButton* m_pAction = nullptr;
    QProgressBar* m_pBar = nullptr;
    QLabel* m_pMessage = nullptr;
    int m_nLines = 5;
    QFont m_font;

    QPointer<QWidget> m_pWnd;
    int m_nStep = 1;
    bool m_bDone = false; // the run has ended: the message holds its result
};
