/*
 * Paints the search animation as a folder icon centred in the widget, with a magnifier whose
 * centre steps around a circle over the folder by one twelfth of a turn at each timer tick. At 90
 * ms per tick, a full turn takes 1.08 seconds.
 */
#include "ui/search/search_animation.h"

#include <QPainter>
#include <cmath>
#include <numbers>

CSearchAnimation::CSearchAnimation(QWidget* pParent)
    : QWidget(pParent), m_folder(QStringLiteral(":/icons/folder.svg")), m_glass(QStringLiteral(":/icons/find.svg"))
{
    setObjectName(QStringLiteral("animation"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Frame 11 wraps back to 0, so the turn repeats.
        m_nFrame = (m_nFrame + 1) % kFrames;
        update();
    });
}

void CSearchAnimation::Play()
{
    m_nFrame = 0;
    m_timer.start();
    update();
}

void CSearchAnimation::Stop()
{
    m_timer.stop();
}

void CSearchAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    // For example, a 48x40 widget gives a folder of 30, a glass of 20 and a radius of 7. At frame
    // 3 the angle is pi/2, which moves the glass 7 pixels down, since y grows downward.
    const int nFolder = std::min(area.width(), area.height()) * 3 / 4;
    const QRect folder(area.center().x() - nFolder / 2, area.center().y() - nFolder / 2, nFolder, nFolder);
    m_folder.paint(&painter, folder);
    // The glass goes round the folder's middle, one turn in kFrames steps.
    const double fAngle = 2 * std::numbers::pi * m_nFrame / kFrames;
    const int nGlass = nFolder * 2 / 3;
    const int nRadius = nFolder / 4;
    const QPoint centre = folder.center() + QPoint(int(std::lround(nRadius * std::cos(fAngle))),
                                                  int(std::lround(nRadius * std::sin(fAngle))));
    m_glass.paint(&painter, QRect(centre.x() - nGlass / 2, centre.y() - nGlass / 2, nGlass, nGlass));
}
