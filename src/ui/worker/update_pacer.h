#pragma once

#include <QTimer>
#include <functional>

// How often the found list and the status line of a search window follow a search.
inline constexpr int kSearchShowIntervalMs = 200;

// Shows a worker's news as fast as a person can read, however fast it comes: the first
// news after a quiet interval at once, what comes meanwhile when the interval is over.
// Counts and rows are kept by the window; this only decides when they are shown.
class CUpdatePacer
{
public:
    CUpdatePacer(QObject* pReceiver, int nIntervalMs, std::function<void()> show);

    // News has come.
    void Soon();
    // Shows what is unshown now (the worker's end) and waits for the next news.
    void Now();

private:
    void Show();

    const std::function<void()> m_show;
    QTimer m_timer;
    bool m_bUnshown = false;
};
