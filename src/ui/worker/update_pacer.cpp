/*
 * Paces a show callback with one single-shot timer, which runs while recent news is shown and
 * catches what came meanwhile.
 */
#include "ui/worker/update_pacer.h"

CUpdatePacer::CUpdatePacer(QObject* pReceiver, int nIntervalMs, std::function<void()> show)
    : m_show(std::move(show))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(nIntervalMs);
    // The interval is over: show what came meanwhile, then wait another interval.
    QObject::connect(&m_timer, &QTimer::timeout, pReceiver, [this] {
        if (m_bUnshown) {
            Show();
            // Rearmed only after a show; a quiet interval lets it lapse, so the next Soon shows at
            // once.
            m_timer.start();
        }
    });
}

void CUpdatePacer::Soon()
{
    m_bUnshown = true;
    if (!m_timer.isActive()) {
        Show();
        m_timer.start();
    }
}

void CUpdatePacer::Now()
{
    m_timer.stop();
    if (m_bUnshown)
        Show();
}

void CUpdatePacer::Show()
{
    m_bUnshown = false;
    m_show();
}
