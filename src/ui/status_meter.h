#pragma once

#include <QPointer>

class CMainFrame;
class QProgressBar;

// The progress meter in pane 1 of the main window's status bar, for commands that work
// through a list on the interface thread. Its texts reach the pane the way the document's
// record position does, so whoever watches that sees them too.
class CStatusMeter
{
public:
    explicit CStatusMeter(CMainFrame& frame);
    ~CStatusMeter();

    // A bar of range 0..n and the text "Wait:".
    void Start(int n);
    // Advances the bar; the text shows the position before the step in per cent. The
    // meter is drawn only where that text changes.
    void Step();
    // "Paused: %d%%" with the per cent shown last.
    void ShowPaused();
    // Removes the bar; the pane shows the record position again.
    void Stop();

    int GetLastPercent() const;

private:
    void SetText(const QString& text);

    CMainFrame& m_frame;
    QPointer<QProgressBar> m_pBar;
    int m_nTotal = 0;
    int m_nPos = 0;
    int m_nLastPos = 0;
    int m_nShownPercent = -1; // none shown yet
};
