/*
 * Draws a button from three pictures and follows the pointer with them: moves, presses and
 * releases decide which picture showPicture puts on screen and which signals go out. m_tracking
 * records whether the pointer is taken as over the button, and m_leftPressed whether a left press
 * is pending for a Click. Positions in the mouse signals are converted to the scale set by
 * ScaleMode, ScaleWidth and ScaleHeight. Properties are saved and loaded through a PropertyBag;
 * loading clears the shown picture so that the first paint brings up the normal one.
 */
#include "controls/ImageButton.h"

#include "platform/Messages.h"
#include "platform/gui/PropertyBag.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Buttons and keys as the events report them: left 1, right 2, middle 4;
// shift 1, control 2, alt 4.
int buttonMask(Qt::MouseButtons b)
{
    // Each button adds its own bit, so left and middle held together give 5.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftMask(Qt::KeyboardModifiers m)
{
    // Control with Alt gives 6; any other modifier adds nothing.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

Qt::CursorShape pointerShape(int kind)
{
    // Kinds not listed, such as 1 or 4, fall back to the arrow; kind 0 and the custom kind are
    // settled in applyPointer before this is called.
    switch (kind) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

// MousePointer value that makes the MouseIcon picture the cursor.
constexpr int CustomPointer = 99;

} // namespace

ImageButton::ImageButton(QWidget *parent)
    : QWidget(parent)
{
    // Tracking makes Qt deliver moves with no button held, which the hover handling in
    // mouseMoveEvent needs.
    setMouseTracking(true);
    // Starts the widget at the default scale size taken as pixels, 272 by 191.
    resize(m_scaleWidth, m_scaleHeight);
}

// Pictures are told apart by their image: copies of one picture are the same.
int ImageButton::CurPicture() const
{
    const qint64 key = m_shown.cacheKey();
    if (m_shown.isNull() || key == 0)
        return 0;
    // The normal picture is checked first, so if it and the pressed picture share one image the
    // answer is 3, never 1.
    if (key == m_normalPic.cacheKey())
        return 3;
    if (key == m_downPic.cacheKey())
        return 1;
    if (key == m_hoverPic.cacheKey())
        return 2;
    return 0;
}

void ImageButton::showPicture(const QPixmap &picture)
{
    m_shown = picture;
    // Any explicit show counts as the first picture, so a later first paint does not replace it
    // with the normal picture.
    m_awaitingFirstPaint = false;
    update();
}

void ImageButton::SetNormalPic(const QPixmap &picture)
{
    m_normalPic = picture;
    emit PropertyChanged(QStringLiteral("NormalPic"));
    // The normal picture goes on screen at once, even while the pointer is over the button; the
    // pressed and hover setters below change nothing shown until the next state change.
    showPicture(m_normalPic);
}

void ImageButton::SetDownPic(const QPixmap &picture)
{
    m_downPic = picture;
    emit PropertyChanged(QStringLiteral("DownPic"));
}

void ImageButton::SetHoverPic(const QPixmap &picture)
{
    m_hoverPic = picture;
    emit PropertyChanged(QStringLiteral("HoverPic"));
}

void ImageButton::SetStretch(bool stretch)
{
    m_stretch = stretch;
    // Only the drawing changes, so a repaint is enough.
    update();
    emit PropertyChanged(QStringLiteral("Stretch"));
}

void ImageButton::SetToolTip(const QString &text)
{
    m_toolTip = text;
    // The text also becomes the widget's own tool tip, so it appears over the button.
    setToolTip(text);
    emit PropertyChanged(QStringLiteral("ToolTip"));
}

void ImageButton::About()
{
    Messages::show(QStringLiteral("Velantor picture button\n\nA button drawn with a normal, a hover "
                                  "and a pressed picture."),
                   QStringLiteral("About ImageButton"), Messages::Buttons::Ok, Messages::Icon::Information);
}

void ImageButton::SetScaleMode(int mode)
{
    m_scaleMode = mode;
    // No repaint: only later position conversions and ScaleWidth/ScaleHeight readings change.
    emit PropertyChanged(QStringLiteral("ScaleMode"));
}

// A user scale (mode 0) divides the surface into ScaleWidth × ScaleHeight
// units; the fixed modes measure it in their own unit.
double ImageButton::unitsPerPixelX() const
{
    switch (m_scaleMode) {
    // With ScaleWidth 272 on a 136-pixel wide button this gives 2 units per pixel; a width of 0
    // falls back to 1 so nothing divides by zero.
    case 0: return width() > 0 ? m_scaleWidth / width() : 1.0;
    case 1: return 15.0;
    case 2: return 0.75;
    case 4: return 15.0 / 120.0;
    case 5: return 1.0 / 96.0;
    case 6: return 25.4 / 96.0;
    case 7: return 2.54 / 96.0;
    // Mode 3, the default, and any unknown mode count plain pixels.
    default: return 1.0;
    }
}

double ImageButton::unitsPerPixelY() const
{
    switch (m_scaleMode) {
    case 0: return height() > 0 ? m_scaleHeight / height() : 1.0;
    // Mode 4 is the only fixed mode whose vertical unit differs from its horizontal one; the rest
    // reuse the X factor.
    case 4: return 15.0 / 240.0;
    default: return unitsPerPixelX();
    }
}

QPointF ImageButton::toScale(const QPointF &pixels) const
{
    return {pixels.x() * unitsPerPixelX(), pixels.y() * unitsPerPixelY()};
}

float ImageButton::ScaleWidth() const
{
    // Outside mode 0 the width is derived from the pixel size: in mode 1 a 200-pixel wide button
    // reports 3000.
    return m_scaleMode == 0 ? m_scaleWidth : float(width() * unitsPerPixelX());
}

// Setting a scale size makes the scale a user scale (mode 0): the size set is
// kept, and the units per pixel follow the control's size from then on.
void ImageButton::SetScaleWidth(float width)
{
    m_scaleWidth = width;
    m_scaleMode = 0;
    emit PropertyChanged(QStringLiteral("ScaleWidth"));
}

float ImageButton::ScaleHeight() const
{
    return m_scaleMode == 0 ? m_scaleHeight : float(height() * unitsPerPixelY());
}

void ImageButton::SetScaleHeight(float height)
{
    m_scaleHeight = height;
    m_scaleMode = 0;
    emit PropertyChanged(QStringLiteral("ScaleHeight"));
}

void ImageButton::SetMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyPointer();
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

void ImageButton::SetMouseIcon(const QPixmap &picture)
{
    m_mouseIcon = picture;
    applyPointer();
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void ImageButton::applyPointer()
{
    // Kind 0, or the custom kind with no icon yet, removes the widget's own cursor so the parent's
    // shows.
    if (m_mousePointer == 0 || (m_mousePointer == CustomPointer && m_mouseIcon.isNull()))
        unsetCursor();
    else if (m_mousePointer == CustomPointer)
        setCursor(QCursor(m_mouseIcon));
    else
        setCursor(pointerShape(m_mousePointer));
}

void ImageButton::ReadProperties(const PropertyBag &bag)
{
    m_normalPic = bag.ReadProperty(QStringLiteral("NormalPic"), QPixmap()).value<QPixmap>();
    m_downPic = bag.ReadProperty(QStringLiteral("DownPic"), QPixmap()).value<QPixmap>();
    m_hoverPic = bag.ReadProperty(QStringLiteral("HoverPic"), QPixmap()).value<QPixmap>();
    m_stretch = bag.ReadProperty(QStringLiteral("Stretch"), false).toBool();
    // A saved tool tip shows as well: nothing is gained by hiding it.
    m_toolTip = bag.ReadProperty(QStringLiteral("ToolTip"), QString()).toString();
    setToolTip(m_toolTip);
    m_scaleMode = bag.ReadProperty(QStringLiteral("ScaleMode"), 3).toInt();
    // Scale sizes are read only for a user scale; in the fixed modes they follow from the widget's
    // size.
    if (m_scaleMode == 0) {
        m_scaleWidth = bag.ReadProperty(QStringLiteral("ScaleWidth"), 272.0f).toFloat();
        m_scaleHeight = bag.ReadProperty(QStringLiteral("ScaleHeight"), 191.0f).toFloat();
    }
    // Assigned directly because SetMouseIcon just below applies the pointer from both values
    // together; that call also raises PropertyChanged for MouseIcon.
    m_mousePointer = bag.ReadProperty(QStringLiteral("MousePointer"), 0).toInt();
    SetMouseIcon(bag.ReadProperty(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
    // The shown picture is dropped, so the next paint shows the freshly read normal picture,
    // whatever hover or press state was on screen before.
    m_shown = QPixmap();
    m_awaitingFirstPaint = true;
    update();
}

void ImageButton::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("NormalPic"), m_normalPic, QPixmap());
    bag.WriteProperty(QStringLiteral("DownPic"), m_downPic, QPixmap());
    bag.WriteProperty(QStringLiteral("HoverPic"), m_hoverPic, QPixmap());
    bag.WriteProperty(QStringLiteral("Stretch"), m_stretch, false);
    bag.WriteProperty(QStringLiteral("ToolTip"), m_toolTip, QString());
    bag.WriteProperty(QStringLiteral("ScaleMode"), m_scaleMode, 3);
    // The current scale size is written even in fixed modes, where it is derived from the pixel
    // size.
    bag.WriteProperty(QStringLiteral("ScaleWidth"), ScaleWidth(), 272.0f);
    bag.WriteProperty(QStringLiteral("ScaleHeight"), ScaleHeight(), 191.0f);
    bag.WriteProperty(QStringLiteral("MousePointer"), m_mousePointer, 0);
    bag.WriteProperty(QStringLiteral("MouseIcon"), m_mouseIcon, QPixmap());
}

// Every state change repaints with the picture of that state, so the hover
// and pressed pictures really show.
void ImageButton::paintEvent(QPaintEvent *)
{
    // True only after construction or loading; showPicture clears it, so this runs once per load.
    if (m_awaitingFirstPaint)
        showPicture(m_normalPic);
    if (m_shown.isNull())
        return;
    QPainter p(this);
    if (m_stretch)
        p.drawPixmap(rect(), m_shown);
    else
        p.drawPixmap(0, 0, m_shown);
}

void ImageButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Raised after the base class handled the event, so width() and height() already report the
    // new size.
    emit Resize();
}

void ImageButton::pointerCameIn()
{
    m_tracking = true;
    // MouseIn and m_mouseInside change only when the hover picture is not already shown;
    // m_tracking is set either way, so a repeated call raises no second MouseIn.
    if (m_shown.cacheKey() != m_hoverPic.cacheKey()) {
        showPicture(m_hoverPic);
        m_mouseInside = true;
        emit MouseIn();
    }
}

void ImageButton::pointerLeft()
{
    m_tracking = false;
    // Leaving always returns to the normal picture and raises MouseOut, even when the pressed
    // picture was showing.
    showPicture(m_normalPic);
    m_mouseInside = false;
    emit MouseOut();
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = toScale(event->position());
    emit MouseMove(buttonMask(event->buttons()), shiftMask(event->modifiers()), float(at.x()), float(at.y()));
    // Only the left button alone skips the hover handling, so the pressed picture stays up during
    // a drag; with left and right held the handling still runs.
    if (event->buttons() == Qt::LeftButton)
        return; // a drag with the left button changes nothing
    // Tested in pixels, not in the scaled units sent with MouseMove.
    const bool over = rect().contains(event->position().toPoint());
    if (m_tracking && !over)
        pointerLeft();
    else if (!m_tracking && over)
        pointerCameIn();
}

// The pointer went to another window: the move that left is not ours to see.
void ImageButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The guard keeps a leave that follows pointerLeft from raising MouseOut twice.
    if (m_tracking)
        pointerLeft();
}

// A window hidden from a Click handler (the entry window on Generate) hears
// no more of the pointer; shown again, the button must not look hovered.
void ImageButton::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A release arriving after the window is shown again then raises no Click.
    m_leftPressed = false;
    if (m_tracking)
        pointerLeft();
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears a pending left press: left down, right down, left up
    // gives no Click.
    m_leftPressed = event->button() == Qt::LeftButton;
    // Every button shows the pressed picture, not only the left one.
    showPicture(m_downPic);
    const QPointF at = toScale(event->position());
    emit MouseDown(buttonMask(event->button()), shiftMask(event->modifiers()), float(at.x()), float(at.y()));
}

// The second press of a double click: no MouseDown, but it is a press, so
// its release clicks once more.
void ImageButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_leftPressed = event->button() == Qt::LeftButton;
    showPicture(m_downPic);
    // DblClick goes out before the release's Click.
    emit DblClick();
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool over = rect().contains(event->position().toPoint());
    // Decided before m_leftPressed is cleared below; a press inside, drag out and release outside
    // gives over false and no Click.
    const bool click = m_leftPressed && event->button() == Qt::LeftButton && over;
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (over) {
        // Entering is settled before MouseUp, so MouseIn precedes MouseUp when the release is the
        // first sign of the pointer inside.
        if (!m_tracking)
            pointerCameIn();
        // Replaces the pressed picture with the hover one even when pointerCameIn did not run.
        showPicture(m_hoverPic);
    }
    const QPointF at = toScale(event->position());
    emit MouseUp(buttonMask(event->button()), shiftMask(event->modifiers()), float(at.x()), float(at.y()));
    // After a left drag out, m_tracking is still set because those moves were skipped; the leave
    // is settled here, after MouseUp, and any Click comes last.
    if (!over && m_tracking)
        pointerLeft();
    if (click)
        emit Click();
}
