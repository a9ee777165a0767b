/*
 * Shows one colour as the box's palette background and asks for a new one through a picker shared
 * by every box: the colour dialog, or what setPicker put in its place. pick stores only a chosen
 * colour, and a click counts only when the left button is released inside the box.
 */
#include "settings/ColorSwatch.h"

#include "platform/gui/OleColor.h"

#include <QColorDialog>
#include <QMouseEvent>

namespace {

std::optional<std::uint32_t> dialogPicker(QWidget *owner, std::uint32_t current)
{
    const QColor c = QColorDialog::getColor(OleColor::toColor(current), owner);
    // A cancelled dialog gives an invalid colour, which is returned as no value.
    if (!c.isValid())
        return std::nullopt;
    return OleColor::fromColor(c);
}

ColorSwatch::Picker &picker()
{
    static ColorSwatch::Picker p = dialogPicker;
    return p;
}

} // namespace

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setColour(0);
}

void ColorSwatch::setColour(std::uint32_t colour)
{
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColor::toColor(colour));
    p.setColor(QPalette::WindowText, QColor(Qt::darkGray));
    setPalette(p);
    update();
}

std::optional<std::uint32_t> ColorSwatch::pick()
{
    const auto chosen = picker()(window(), m_colour);
    if (chosen)
        setColour(*chosen);
    return chosen;
}

void ColorSwatch::setPicker(Picker p) { picker() = p ? std::move(p) : dialogPicker; }

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
