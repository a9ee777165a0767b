/*
 * Keeps the chart's persisted properties and its 34 elements (12 planet labels, 12 number labels,
 * 8 lines, the square and the picture), and lays them out in logical units. Setters store a value,
 * push it to the affected elements, often rerun Resize, and report the key through
 * PropertyChanged. Resize places the lines, numbers and text boxes for the current style, then
 * applies widths and fonts. ReadProperties only copies colours and visibility to the elements, so
 * the positions change at the next Resize. PlanetPlace maps a sign to a cell by the same rule the
 * North numbering uses, and boxes become pixels or twips through the surface size the host sets.
 */
#include "controls/KundaliModel.h"

#include "controls/KundaliExpunger.h"
#include "controls/KundaliGeometry.h"
#include "platform/gui/PropertyBag.h"
#include "platform/gui/Twips.h"

#include <QFontMetricsF>
#include <QRect>

#include <cmath>

namespace {

// The eight font attributes a label takes from a font object; the layout
// leaves bold and weight of the planet labels alone.
void copyFont(QFont &to, const QFont &from, bool withBold)
{
    // The point size is copied only when it is positive, because QFont reports -1 when a font is
    // sized in pixels. When withBold is false, the target keeps its own bold and weight.
    to.setFamily(from.family());
    if (withBold) {
        to.setBold(from.bold());
        to.setWeight(from.weight());
    }
    to.setItalic(from.italic());
    if (from.pointSizeF() > 0)
        to.setPointSizeF(from.pointSizeF());
    to.setStrikeOut(from.strikeOut());
    to.setUnderline(from.underline());
}

QString trimBlanks(const QString &text)
{
    // Only spaces are stripped; tabs and other whitespace stay.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString wholeNumber(double value)
{
    // llround rounds halves away from zero, so 12.0 becomes "12" and 2.5 becomes "3".
    return QString::number(static_cast<long long>(std::llround(value)));
}

} // namespace

// Number labels size themselves to their text; labelBox measures them with this font until a house
// font replaces it.
KundaliModel::KundaliModel()
{
    QFont numberFont(QStringLiteral("Liberation Sans"));
    numberFont.setPointSizeF(8.25);
    for (auto &label : m_numbers) {
        label.autoSize = true;
        label.font = numberFont;
    }
}

void KundaliModel::notify(const QString &key)
{
    if (PropertyChanged)
        PropertyChanged(key);
}

// ---------------------------------------------------------------- persistence

void KundaliModel::InitProperties(const QFont &ambientFont)
{
    // BackColor, Enabled, CentrePic and InvisHouseNum keep their current values here, and nothing
    // is pushed to the elements or laid out.
    m_foreColor = 0x80000012;
    m_houseFont = std::make_shared<QFont>(ambientFont);
    m_planetFont = std::make_shared<QFont>(ambientFont);
    m_houseNumber = 1;
    m_lineColor = 0;
    m_lineWidth = 1;
    m_borderWidth = 1;
    m_textColor = 0;
    m_chartStyle = 0;
    m_borderColor = 0;
    m_numberColor = 0;
}

void KundaliModel::WriteProperties(PropertyBag &bag) const
{
    // A default QFont is written in place of a null font pointer.
    const QFont none;
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, 0x8000000Fu);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, 0x80000012u);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("HouseFont"), m_houseFont ? *m_houseFont : none);
    bag.WriteProperty(QStringLiteral("PlanetFont"), m_planetFont ? *m_planetFont : none);
    bag.WriteProperty(QStringLiteral("LineColor"), m_lineColor, 0u);
    bag.WriteProperty(QStringLiteral("HouseNumber"), m_houseNumber, 1);
    bag.WriteProperty(QStringLiteral("LineWidth"), m_lineWidth, 1);
    bag.WriteProperty(QStringLiteral("BorderWidth"), m_borderWidth, 1);
    // CentrePic is written only when a picture is set.
    if (!m_picture.picture.isNull())
        bag.WriteProperty(QStringLiteral("CentrePic"), m_picture.picture, QVariant());
    bag.WriteProperty(QStringLiteral("TextColor"), m_textColor, 0u);
    bag.WriteProperty(QStringLiteral("ChartStyle"), m_chartStyle, 0);
    bag.WriteProperty(QStringLiteral("BorderColor"), m_borderColor, 0u);
    bag.WriteProperty(QStringLiteral("NumberColor"), m_numberColor, 0u);
    bag.WriteProperty(QStringLiteral("InvisHouseNum"), m_invisHouseNum, false);
}

void KundaliModel::ReadProperties(const PropertyBag &bag, const QFont &ambientFont)
{
    auto colour = [&bag](const char *key, std::uint32_t def) {
        return bag.ReadProperty(QLatin1String(key), def).toUInt();
    };
    auto font = [&bag, &ambientFont](const char *key) {
        // Each read makes a new font object, so any FontRef obtained earlier no longer shares its
        // font with the model.
        return std::make_shared<QFont>(bag.ReadProperty(QLatin1String(key), ambientFont).value<QFont>());
    };
    m_backColor = colour("BackColor", 0x8000000F);
    m_foreColor = colour("ForeColor", 0x80000012);
    m_enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    m_houseFont = font("HouseFont");
    m_planetFont = font("PlanetFont");
    m_lineColor = colour("LineColor", 0);
    m_houseNumber = bag.ReadProperty(QStringLiteral("HouseNumber"), 1).toInt();
    m_lineWidth = bag.ReadProperty(QStringLiteral("LineWidth"), 1).toInt();
    m_borderWidth = bag.ReadProperty(QStringLiteral("BorderWidth"), 1).toInt();
    // A missing CentrePic reads as an empty QVariant, which gives a null QImage.
    m_picture.picture = bag.ReadProperty(QStringLiteral("CentrePic")).value<QImage>();
    m_textColor = colour("TextColor", 0);
    m_chartStyle = bag.ReadProperty(QStringLiteral("ChartStyle"), 0).toInt();
    m_borderColor = colour("BorderColor", 0);
    m_numberColor = colour("NumberColor", 0);
    m_invisHouseNum = bag.ReadProperty(QStringLiteral("InvisHouseNum"), false).toBool();

    // Colours and alignment are pushed to every label, but positions, widths and fonts wait for
    // the next Resize.
    for (int i = 0; i < Cells; ++i) {
        m_planets[i].textColor = m_textColor;
        m_numbers[i].textColor = m_numberColor;
        m_planets[i].backColor = m_backColor;
        m_planets[i].alignment = KundaliLabel::Centre;
        // The layouts never show a number of a chart saved with hidden numbers.
        if (m_invisHouseNum)
            m_numbers[i].visible = false;
    }
    for (auto &l : m_lines)
        l.color = m_lineColor;
    m_square.color = m_borderColor;
}

// ----------------------------------------------------------------- properties

void KundaliModel::setBackColor(std::uint32_t colour)
{
    m_backColor = colour;
    // Both label arrays take the colour. applyFonts sets the number labels' back colour again at
    // every Resize.
    for (int i = 0; i < Cells; ++i) {
        m_numbers[i].backColor = colour;
        m_planets[i].backColor = colour;
    }
    notify(QStringLiteral("BackColor"));
}

void KundaliModel::setForeColor(std::uint32_t colour)
{
    m_foreColor = colour;
    Resize();
    notify(QStringLiteral("ForeColor"));
}

void KundaliModel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    notify(QStringLiteral("Enabled"));
}

void KundaliModel::setHouseFont(const FontRef &font)
{
    m_houseFont = font;
    // Resize copies the house font only when a planet font exists, so the loop below also covers a
    // chart without one.
    Resize();
    if (font)
        for (auto &label : m_numbers)
            copyFont(label.font, *font, true);
    notify(QStringLiteral("HouseFont"));
}

void KundaliModel::setPlanetFont(const FontRef &font)
{
    m_planetFont = font;
    if (font)
        for (auto &label : m_planets)
            copyFont(label.font, *font, true);
    notify(QStringLiteral("PlanetFont"));
}

void KundaliModel::setLineColor(std::uint32_t colour)
{
    m_lineColor = colour;
    for (auto &l : m_lines)
        l.color = colour;
    Resize();
    notify(QStringLiteral("LineColor"));
}

void KundaliModel::setLineWidth(int width)
{
    // Zero becomes 1, and negative widths pass unchanged. Only Line1 to Line6 are set here, but
    // Resize's ApplyLineWidth then sets all eight.
    m_lineWidth = width == 0 ? 1 : width;
    for (int i = 0; i < 6; ++i)
        m_lines[i].width = m_lineWidth;
    Resize();
    notify(QStringLiteral("LineWidth"));
}

void KundaliModel::setBorderWidth(int width)
{
    // There is no Resize here, so the square's box is recomputed from this width only at the next
    // layout.
    m_borderWidth = width == 0 ? 1 : width;
    m_square.width = m_borderWidth;
    notify(QStringLiteral("BorderWidth"));
}

void KundaliModel::setCentrePic(const QImage &picture)
{
    m_picture.picture = picture;
    notify(QStringLiteral("CentrePic"));
}

void KundaliModel::setHouseNumber(int sign)
{
    m_houseNumber = sign;
    // The North numbers are recomputed from the new sign; PlanetPlace also reads m_houseNumber for
    // North.
    Resize();
    notify(QStringLiteral("HouseNumber"));
}

void KundaliModel::setTextColor(std::uint32_t colour)
{
    m_textColor = colour;
    for (auto &label : m_planets)
        label.textColor = colour;
    notify(QStringLiteral("TextColor"));
}

void KundaliModel::setChartStyle(int style)
{
    m_chartStyle = style;
    Resize();
    notify(QStringLiteral("ChartStyle"));
}

void KundaliModel::setBorderColor(std::uint32_t colour)
{
    m_borderColor = colour;
    m_square.color = colour;
    notify(QStringLiteral("BorderColor"));
}

void KundaliModel::setNumberColor(std::uint32_t colour)
{
    m_numberColor = colour;
    // The host is told before the labels take the colour, so a handler that reads numberLabel
    // still sees the old colour.
    notify(QStringLiteral("NumberColor"));
    for (auto &label : m_numbers)
        label.textColor = colour;
}

// --------------------------------------------------------------------- layout

void KundaliModel::Resize()
{
    // arrange sizes the square from m_square.width as it stands before ApplyBorderWidth copies
    // m_borderWidth into it.
    arrange();
    ApplyBorderWidth();
    ApplyLineWidth();
    if (m_planetFont)
        applyFonts();
}

void KundaliModel::arrange()
{
    // For an unknown style nothing moves, but Resize still applies the widths and fonts.
    if (!KundaliGeometry::isKnownStyle(m_chartStyle))
        return;
    // Line7 and Line8 are hidden only in the North style, which has no table rows for them.
    m_lines[6].visible = m_chartStyle != 0;
    m_lines[7].visible = m_chartStyle != 0;
    placeCommon();
    switch (m_chartStyle) {
    case 0: PutNorthText(); break;
    case 1: PutEastText(); break;
    // Only style 2 reaches the default branch, because unknown styles returned above.
    default: PutSouthText(); break;
    }
}

void KundaliModel::placeCommon()
{
    m_square.box = KundaliGeometry::squareBox(m_square.width);
    for (int i = 0; i < KundaliGeometry::Lines; ++i)
        if (auto l = KundaliGeometry::line(m_chartStyle, i))
            m_lines[i].line = *l;
    m_picture.box = KundaliGeometry::centreBox();
}

void KundaliModel::PutNorthText()
{
    for (int i = 0; i < Cells; ++i) {
        // Cell i shows houseNumber + i reduced into 1 to 12. With houseNumber 5, cells 0 to 7 show
        // 5 to 12 and cell 8 shows 1.
        m_numbers[i].text = wholeNumber(KundaliCells::Expunger12(m_houseNumber + i));
        m_numbers[i].opaque = false;
        // Numbers hidden by InvisHouseNum stay hidden; otherwise North shows all twelve again,
        // including those East hid.
        if (!m_invisHouseNum)
            m_numbers[i].visible = true;
    }
    placeNumbersAndBoxes(0);
}

void KundaliModel::PutEastText()
{
    for (int i = 0; i < Cells; ++i) {
        // Only cells 0, 3, 6 and 9 show numbers (1, 4, 7, 10), on an opaque background. Their
        // visibility is not set to true here, so a number that was hidden before stays hidden.
        if (i % 3 == 0) {
            m_numbers[i].text = QString::number(i + 1);
            m_numbers[i].backColor = m_backColor;
            m_numbers[i].opaque = true;
        } else {
            m_numbers[i].visible = false;
        }
    }
    placeNumbersAndBoxes(1);
}

void KundaliModel::PutSouthText()
{
    for (int i = 0; i < Cells; ++i) {
        // South numbers are fixed at 1 to 12 in cell order and do not depend on houseNumber.
        m_numbers[i].text = QString::number(i + 1);
        if (!m_invisHouseNum)
            m_numbers[i].visible = true;
    }
    placeNumbersAndBoxes(2);
}

void KundaliModel::placeNumbersAndBoxes(int style)
{
    // Only the corner moves and the box keeps its size; auto-sized number labels are measured in
    // labelBox anyway.
    for (int i = 0; i < Cells; ++i)
        if (auto p = KundaliGeometry::numberPosition(style, i))
            m_numbers[i].box.moveTopLeft(*p);
    for (int i = 0; i < Cells; ++i)
        m_planets[i].box = KundaliGeometry::textBox(style, i);
}

void KundaliModel::ApplyBorderWidth()
{
    if (m_borderWidth == 0)
        m_borderWidth = 1;
    m_square.width = m_borderWidth;
}

void KundaliModel::ApplyLineWidth()
{
    if (m_lineWidth == 0)
        m_lineWidth = 1;
    // All eight lines take the width, including the hidden ones.
    for (auto &l : m_lines)
        l.width = m_lineWidth;
}

void KundaliModel::applyFonts()
{
    for (int i = 0; i < Cells; ++i) {
        m_numbers[i].backColor = m_backColor;
        // Planet labels take the font without bold and weight, and house labels take it with them.
        // The number back colour is reset here after PutEastText made it opaque.
        copyFont(m_planets[i].font, *m_planetFont, false);
        if (m_houseFont)
            copyFont(m_numbers[i].font, *m_houseFont, true);
    }
}

// ---------------------------------------------------------------------- texts

bool KundaliModel::PlanetPlace(int sign, const QString &text)
{
    int cell = -1;
    switch (m_chartStyle) {
    // The offset from houseNumber is reduced, so the sign lands in the cell that shows its number.
    // With houseNumber 5, sign 7 gives 2, which is cell 2 showing 7. A result of 12 fails the
    // range check below.
    case 0: cell = int(KundaliCells::Expunger12(sign - m_houseNumber)); break;
    case 1:
    // East and South take signs 1 to 12 directly as cells 0 to 11.
    case 2: cell = sign - 1; break;
    default: return false;
    }
    if (cell < 0 || cell >= Cells)
        return false;
    KundaliLabel &label = m_planets[cell];
    // Names are joined, outer spaces are trimmed and one trailing space is added, so "Su " plus
    // "Mo" becomes "Su Mo ".
    label.text = trimBlanks(label.text + text) + QLatin1Char(' ');
    return true;
}

void KundaliModel::Clear()
{
    for (auto &label : m_planets)
        label.text.clear();
}

QString KundaliModel::HouseText(int house) const
{
    // Houses 1 to 12 are raw cell indexes for every style; anything else gives an empty string.
    return house >= 1 && house <= Cells ? m_planets[house - 1].text : QString();
}

int KundaliModel::LagnaNo() const
{
    bool ok = false;
    // This reads cell 0's number text: the reduced houseNumber in North and "1" in East and South.
    // Text that is not an integer, such as before any layout, gives 0.
    const int sign = m_numbers[0].text.toInt(&ok);
    return ok ? sign : 0;
}

void KundaliModel::MakeHouseInvisible()
{
    // Nothing in the model clears this flag except ReadProperties, so later layouts keep every
    // number hidden.
    m_invisHouseNum = true;
    for (auto &label : m_numbers)
        label.visible = false;
}

std::array<QRect, 3> KundaliModel::NorthTextRects() const
{
    // Box 0 is wider and lower than NorthBoxes[0]; boxes 1 and 2 match NorthBoxes[1] and [2].
    static constexpr double boxes[3][4] = {
        {385, 140, 250, 300}, {150, 20, 210, 120}, {15, 160, 150, 180}};
    const double w = std::round(m_surface.width());
    const double h = std::round(m_surface.height());
    std::array<QRect, 3> out;
    for (int i = 0; i < 3; ++i) {
        const double left = std::round(boxes[i][0] / 1000 * w);
        const double top = std::round(boxes[i][1] / 1000 * h);
        const double right = std::round(left + boxes[i][2] / 1000 * w);
        const double bottom = std::round(top + boxes[i][3] / 1000 * h);
        // Each edge is scaled and rounded, and QRect's corner form is inclusive, hence the -1. On
        // a 500 by 500 surface, box 1 becomes (75, 10) to (179, 69), which is 105 by 60 pixels.
        out[i] = QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
    }
    return out;
}

// ------------------------------------------------------------ element places

QRectF KundaliModel::labelBox(const KundaliLabel &label) const
{
    if (!label.autoSize)
        return label.box;
    // With no surface size the label gets an empty box at its corner, which avoids a division by
    // zero.
    if (m_surface.width() <= 0 || m_surface.height() <= 0)
        return QRectF(label.box.topLeft(), QSizeF(0, 0));
    const QFontMetricsF metrics(label.font);
    // Pixel width plus 2 is scaled to logical units: 48 pixels on a 500-pixel-wide surface gives
    // (48 + 2) * 1000 / 500 = 100.
    const double w = metrics.horizontalAdvance(label.text) + 2;
    const double h = metrics.height();
    return QRectF(label.box.topLeft(), QSizeF(w * KundaliGeometry::LogicalSize / m_surface.width(),
                                              h * KundaliGeometry::LogicalSize / m_surface.height()));
}

QPointF KundaliModel::toPixels(const QPointF &logical) const
{
    return {logical.x() * m_surface.width() / KundaliGeometry::LogicalSize,
            logical.y() * m_surface.height() / KundaliGeometry::LogicalSize};
}

QRectF KundaliModel::toPixels(const QRectF &logical) const
{
    return {toPixels(logical.topLeft()), toPixels(logical.bottomRight())};
}

QPointF KundaliModel::toTwips(const QPointF &logical) const
{
    return toPixels(logical) * Twips::PerPixel;
}

QRectF KundaliModel::toTwips(const QRectF &logical) const
{
    return {toTwips(logical.topLeft()), toTwips(logical.bottomRight())};
}

QPointF KundaliModel::fromPixels(const QPointF &pixels) const
{
    // A zero size counts as 1 so the division always has a non-zero divisor.
    const double w = m_surface.width() > 0 ? m_surface.width() : 1;
    const double h = m_surface.height() > 0 ? m_surface.height() : 1;
    return {pixels.x() * KundaliGeometry::LogicalSize / w, pixels.y() * KundaliGeometry::LogicalSize / h};
}
