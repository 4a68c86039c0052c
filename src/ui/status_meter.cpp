#include "ui/status_meter.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

CStatusMeter::CStatusMeter(CStatusPane& pane) : m_pane(pane) {}

CStatusMeter::~CStatusMeter()
{
    delete m_pBar;
}

void CStatusMeter::Start(int n)
{
    m_nTotal = n;
    m_nPos = m_nLastPos = 0;
    m_nShownPercent = -1;
    if (QWidget* pPane = m_pane.GetMeterPane()) {
        // The bar's left edge is at L + R / 7, L and R the pane's edges in the status bar,
        // so the text before it ("Paused: 20%") has room whatever the pane's width.
        m_pBar = new QProgressBar(pPane);
        m_pBar->setRange(0, n);
        m_pBar->setValue(0);
        m_pBar->setTextVisible(false);
        const int left = std::min(pPane->mapToParent(pPane->rect().topRight()).x() / 7, pPane->width() - 1);
        m_pBar->setGeometry(left, 0, pPane->width() - left, pPane->height());
        m_pBar->show();
    }
    SetText(QCoreApplication::translate("CStatusMeter", "Wait:"));
}

void CStatusMeter::Step()
{
    m_nLastPos = m_nPos++;
    // Drawn only when its text changes: a hundred times at most, however long the list.
    const int nPercent = GetLastPercent();
    if (nPercent == m_nShownPercent)
        return;
    m_nShownPercent = nPercent;
    if (m_pBar)
        m_pBar->setValue(m_nPos);
    SetText(QCoreApplication::translate("CStatusMeter", "Wait: %1%").arg(nPercent));
}

void CStatusMeter::ShowPaused()
{
    SetText(QCoreApplication::translate("CStatusMeter", "Paused: %1%").arg(GetLastPercent()));
}

void CStatusMeter::Stop()
{
    delete m_pBar;
    m_pane.MeterStopped();
}

int CStatusMeter::GetLastPercent() const
{
    return m_nTotal > 0 ? m_nLastPos * 100 / m_nTotal : 0;
}

void CStatusMeter::SetText(const QString& text)
{
    m_pane.SetMeterText(text);
}
