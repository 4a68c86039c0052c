#pragma once

#include <QPointer>

class QProgressBar;
class QString;
class QWidget;

// The status-bar pane a meter stands in (the main window's record-position pane).
class CStatusPane
{
public:
    virtual ~CStatusPane() = default;
    // The pane's widget, or none.
    virtual QWidget* GetMeterPane() const = 0;
    virtual void SetMeterText(const QString& text) = 0;
    // The meter is gone: the pane shows the record position again.
    virtual void MeterStopped() = 0;
};

// The progress meter in pane 1 of the main window's status bar, for commands that work
// through a list on the interface thread. Its texts reach the pane the way the document's
// record position does, so whoever watches that sees them too.
class CStatusMeter
{
public:
    explicit CStatusMeter(CStatusPane& pane);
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

    CStatusPane& m_pane;
    QPointer<QProgressBar> m_pBar;
    int m_nTotal = 0;
    int m_nPos = 0;
    int m_nLastPos = 0;
    int m_nShownPercent = -1; // none shown yet
};
