#pragma once

#include <atomic>

// Lets one report of a kind be on its way to the window at a time, for reports of which
// only the latest is shown (the folder a search is in): the status line shows a few a
// second, and reports nobody could read must not slow a walk through many folders. The
// worker asks TryPass before posting; the window calls Taken when it handles the report.
class CReportGate
{
public:
    bool TryPass() { return !m_bQueued.exchange(true); }
    void Taken() { m_bQueued = false; }

private:
    std::atomic<bool> m_bQueued{false};
};
