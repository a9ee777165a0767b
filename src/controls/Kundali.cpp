/*
 * Shows a chart whose whole state lives in a KundaliModel: the widget forwards setters to the
 * model, gives it the pixel size before any setter that lays the chart out again, and repaints.
 * paintEvent draws the model's elements in a fixed stacking order, converting logical boxes to
 * pixels. Input events are turned into numbered button, modifier and key codes and emitted with
 * positions in logical units. m_overlay holds extra texts drawn by DrawKundli in the North style;
 * each relayout and layout-changing setter empties it.
 */
#include "controls/Kundali.h"

#include "controls/KundaliExpunger.h"
#include "controls/KundaliOutput.h"
#include "platform/gui/OleColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// Buttons and modifier keys as the control's events number them.
int buttonCode(Qt::MouseButtons buttons)
{
    // Left with right held gives 3; other buttons add nothing.
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// Key codes of the desktop's virtual keys: letters and digits are their
// upper-case character codes, the rest mapped where they exist.
int keyCode(int key)
{
    // Qt numbers digits and upper-case letters by their character codes, so they pass through
    // unchanged: Qt::Key_A stays 65.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // F1 gives 112 and F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Other keys keep their low 16 bits; printable ones such as Qt::Key_Comma are already their
    // character code, while special keys outside the table lose Qt's high bits.
    default: return key & 0xFFFF;
    }
}

int textFlags(int alignment)
{
    // Text always hangs from the top of its box and wraps; Left and any unknown value align left.
    switch (alignment) {
    case KundaliLabel::Right: return Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap;
    case KundaliLabel::Centre: return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    default: return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    }
}

} // namespace

Kundali::Kundali(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true); // MouseMove without a button held, too
    // Lets the model raise the widget's PropertyChanged signal.
    m_model.PropertyChanged = [this](const QString &key) { emit PropertyChanged(key); };
    InitProperties();
    // The model gets the pixel size before the first paint, and m_laidOutSize is recorded.
    relayout();
}

void Kundali::InitProperties()
{
    m_model.InitProperties(font());
}

void Kundali::ReadProperties(const PropertyBag &bag)
{
    m_model.ReadProperties(bag, font());
    // The widget's enabled state follows the loaded property; no relayout runs here.
    setEnabled(m_model.Enabled());
    update();
}

void Kundali::relayout()
{
    // Overlay rectangles belong to the previous layout, so they go with it.
    m_overlay.clear();
    // Recorded so that resizeEvent can skip events repeating this size.
    m_laidOutSize = size();
    m_model.setSurfaceSize(size());
    m_model.Resize();
    update();
}

void Kundali::changed()
{
    update();
}

void Kundali::resizeEvent(QResizeEvent *event)
{
    // Rendering a hidden widget repeats its resize event at the same size;
    // only a real change of size lays the chart out again.
    if (event->size() != m_laidOutSize)
        relayout();
}

// The setters that lay the chart out again go through the model, which runs
// the layout; the pixel size must be current for it.
void Kundali::setBackColor(std::uint32_t colour)
{
    m_model.setBackColor(colour);
    // Colour only; the overlay and the layout stay.
    changed();
}

void Kundali::setForeColor(std::uint32_t colour)
{
    m_overlay.clear();
    m_model.setSurfaceSize(size());
    m_model.setForeColor(colour);
    changed();
}

void Kundali::setEnabledState(bool enabled)
{
    setEnabled(enabled);
    // Both the widget and the model change, so painting and saving agree.
    m_model.setEnabled(enabled);
}

void Kundali::WriteProperties(PropertyBag &bag) const
{
    // The host may have switched the widget itself; save what it shows.
    KundaliModel copy = m_model;
    // The copy carries the callback too; with it cleared, setting Enabled on the copy below
    // reaches no signal of this widget.
    copy.PropertyChanged = nullptr;
    copy.setEnabled(isEnabled());
    copy.WriteProperties(bag);
}

void Kundali::setHouseFont(const KundaliModel::FontRef &font)
{
    m_overlay.clear();
    m_model.setSurfaceSize(size());
    m_model.setHouseFont(font);
    changed();
}

void Kundali::setPlanetFont(const KundaliModel::FontRef &font)
{
    // Unlike the house font, this keeps the overlay; paintOverlay reads planet label 0's font on
    // each paint, so overlay text picks up the new font.
    m_model.setPlanetFont(font);
    changed();
}

void Kundali::Clear()
{
    m_model.Clear();
    changed();
}

bool Kundali::PlanetPlace(int sign, const QString &text)
{
    const bool placed = m_model.PlanetPlace(sign, text);
    // Repaints whether or not the text was placed; the model's answer is returned as is.
    changed();
    return placed;
}

void Kundali::setLineColor(std::uint32_t colour)
{
    m_overlay.clear();
    m_model.setSurfaceSize(size());
    m_model.setLineColor(colour);
    changed();
}

double Kundali::Expunger12(double value)
{
    // For example, 13 gives 1, -1 gives 11, and 12 stays 12.
    return KundaliCells::Expunger12(value);
}

void Kundali::setLineWidth(int width)
{
    m_overlay.clear();
    m_model.setSurfaceSize(size());
    m_model.setLineWidth(width);
    changed();
}

void Kundali::setBorderWidth(int width)
{
    m_model.setBorderWidth(width);
    changed();
}

void Kundali::setCentrePic(const QImage &picture)
{
    m_model.setCentrePic(picture);
    changed();
}

void Kundali::setHouseNumber(int sign)
{
    m_overlay.clear();
    m_model.setSurfaceSize(size());
    m_model.setHouseNumber(sign);
    changed();
}

void Kundali::setTextColor(std::uint32_t colour)
{
    m_model.setTextColor(colour);
    changed();
}

void Kundali::setChartStyle(int style)
{
    m_overlay.clear();
    m_model.setSurfaceSize(size());
    m_model.setChartStyle(style);
    changed();
}

void Kundali::setBorderColor(std::uint32_t colour)
{
    m_model.setBorderColor(colour);
    changed();
}

void Kundali::setNumberColor(std::uint32_t colour)
{
    m_model.setNumberColor(colour);
    changed();
}

void Kundali::MakeHouseInvisible()
{
    m_model.MakeHouseInvisible();
    changed();
}

void Kundali::DrawKundli()
{
    // Style 0 copies the first three text rectangles, with the texts of planet labels 0 to 2, into
    // the overlay; styles 1 and 2 let the model place the text; other styles only repaint.
    switch (m_model.ChartStyle()) {
    case 0: {
        m_overlay.clear();
        const auto rects = m_model.NorthTextRects();
        for (int cell = 0; cell < 3; ++cell)
            m_overlay.append({rects[cell], m_model.planetLabel(cell).text});
        break;
    }
    case 1: m_model.PutEastText(); break;
    case 2: m_model.PutSouthText(); break;
    default: break;
    }
    // repaint paints at once, unlike update, so the chart is current when this returns.
    repaint();
}

void Kundali::PrintKundli(double x, double y, PageCanvas &printer)
{
    // Output uses the model laid out for the widget's current size.
    m_model.setSurfaceSize(size());
    KundaliOutput::PrintKundli(m_model, x, y, printer);
}

void Kundali::PrintKundaliNonApi(double x, double y, PageCanvas &printer)
{
    m_model.setSurfaceSize(size());
    KundaliOutput::PrintKundaliNonApi(m_model, x, y, printer);
}

void Kundali::DrawPDFKundli(double x, double y, PageCanvas &pdf)
{
    m_model.setSurfaceSize(size());
    KundaliOutput::DrawPDFKundli(m_model, x, y, pdf);
}

// -------------------------------------------------------------------- painting

void Kundali::paintLabel(QPainter &painter, const KundaliLabel &label)
{
    if (!label.visible)
        return;
    // Label boxes are logical; toPixels maps them onto the widget.
    const QRectF box = m_model.toPixels(m_model.labelBox(label));
    // An opaque label fills its box even when it has no text.
    if (label.opaque)
        painter.fillRect(box, OleColor::toColor(label.backColor));
    if (label.text.isEmpty())
        return;
    painter.save();
    // Text that does not fit is cut at the box edge.
    painter.setClipRect(box);
    painter.setFont(label.font);
    painter.setPen(OleColor::toColor(label.textColor));
    painter.drawText(box, textFlags(label.alignment), label.text);
    painter.restore();
}

void Kundali::paintOverlay(QPainter &painter)
{
    if (m_overlay.isEmpty())
        return;
    painter.save();
    // Every overlay text uses planet label 0's font and text colour.
    painter.setFont(m_model.planetLabel(0).font);
    painter.setPen(OleColor::toColor(m_model.planetLabel(0).textColor));
    for (const auto &item : m_overlay)
        painter.drawText(item.first, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, item.second);
    painter.restore();
}

void Kundali::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Background first, then in stacking order: overlay, planet labels, square, number labels,
    // centre picture, lines.
    painter.fillRect(rect(), OleColor::toColor(m_model.BackColor()));
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlay(painter);
    for (int i = 0; i < KundaliModel::Cells; ++i)
        paintLabel(painter, m_model.planetLabel(i));

    const KundaliSquare &square = m_model.square();
    if (square.visible) {
        // A width of 0 or less still draws a one-pixel outline.
        const double pen = std::max(1, square.width);
        // The outline lies inside the square's box, as a border does.
        const QRectF box = m_model.toPixels(square.box).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        painter.setPen(QPen(OleColor::toColor(square.color), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    for (int i = 0; i < KundaliModel::Cells; ++i)
        paintLabel(painter, m_model.numberLabel(i));
    const KundaliPicture &picture = m_model.picture();
    if (picture.visible && !picture.picture.isNull())
        painter.drawImage(m_model.toPixels(picture.box), picture.picture);
    for (int i = 7; i >= 0; --i) {
        const KundaliLine &line = m_model.line(i);
        if (!line.visible)
            continue;
        painter.setPen(QPen(OleColor::toColor(line.color), std::max(1, line.width)));
        painter.drawLine(QLineF(m_model.toPixels(line.line.p1()), m_model.toPixels(line.line.p2())));
    }
}

// ------------------------------------------------------------------ input relay

void Kundali::mousePressEvent(QMouseEvent *event)
{
    // Any button arms Click, not only the left one.
    m_pressed = true;
    const QPointF p = m_model.fromPixels(event->position());
    // MouseDown goes out even over labels and the picture, unlike MouseMove.
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

// The labels and the centre picture pass on clicks, presses and releases,
// but not moves and double clicks.
bool Kundali::overElement(const QPointF &logical) const
{
    // Tested in logical units, matching the boxes the model stores.
    for (int i = 0; i < KundaliModel::Cells; ++i) {
        const KundaliLabel &planet = m_model.planetLabel(i);
        const KundaliLabel &number = m_model.numberLabel(i);
        if ((planet.visible && m_model.labelBox(planet).contains(logical))
            || (number.visible && m_model.labelBox(number).contains(logical)))
            return true;
    }
    // The picture's stored box is used directly.
    return m_model.picture().visible && m_model.picture().box.contains(logical);
}

void Kundali::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = m_model.fromPixels(event->position());
    // Moves over a visible label or the picture raise no MouseMove.
    if (overElement(p))
        return;
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void Kundali::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = m_model.fromPixels(event->position());
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()), float(p.y()));
    // Click needs an armed press and a release inside the widget's pixel rectangle, whichever
    // button; it follows MouseUp.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}

void Kundali::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Disarms Click, so the release ending a double click raises none.
    m_pressed = false;
    if (!overElement(m_model.fromPixels(event->position())))
        emit DblClick();
}

void Kundali::keyPressEvent(QKeyEvent *event)
{
    // KeyDown goes out for every key, KeyPress only when the key produced text, so Shift alone
    // gives KeyDown only.
    emit KeyDown(keyCode(event->key()), shiftCode(event->modifiers()));
    const QString text = event->text();
    // Only the first UTF-16 unit of the text is passed.
    if (!text.isEmpty())
        emit KeyPress(text.at(0).unicode());
}

void Kundali::keyReleaseEvent(QKeyEvent *event)
{
    emit KeyUp(keyCode(event->key()), shiftCode(event->modifiers()));
}
