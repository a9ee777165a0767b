/*
 * Draws a ring of twelve dots around a moving head dot, with the dots behind it fading. A timer
 * moves the frame on every 80 ms and asks for a repaint, and paintEvent reads that frame to shade
 * each dot. The timer is started on show and stopped on hide, so a hidden widget does no work.
 */
#include "startup/WaitAnimation.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kDots = 12;
}

WaitAnimation::WaitAnimation(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ani1"));
    setMinimumSize(sizeHint());
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The frame wraps through 0 to 11, so after frame 11 comes frame 0.
        m_frame = (m_frame + 1) % kDots;
        update();
    });
}

void WaitAnimation::play() { m_timer.start(); }
void WaitAnimation::stop() { m_timer.stop(); }
void WaitAnimation::showEvent(QShowEvent *) { play(); }
void WaitAnimation::hideEvent(QHideEvent *) { stop(); }

void WaitAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Keeps the 3.5-pixel dots inside the widget with a little room to spare; at the 48 by 48 hint
    // the radius is 19.
    const double radius = qMin(width(), height()) / 2.0 - 5;
    const QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 sits at the top (minus a quarter turn), and because y grows downward the dots run
        // clockwise; dot 3 is at the right.
        const double angle = 2 * M_PI * i / kDots - M_PI / 2;
        // The newest dot is darkest; the trail fades behind it.
        const int age = (m_frame - i + kDots) % kDots;
        QColor c = colour;
        // With frame 5, dot 7 has age (5 - 7 + 12) % 12 = 10, so its alpha is 1 - 10/12, about
        // 0.17; the head dot (age 0) is fully opaque.
        c.setAlphaF(1.0 - double(age) / kDots);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 3.5, 3.5);
    }
}
