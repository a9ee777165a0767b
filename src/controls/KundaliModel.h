#pragma once
#include "controls/KundaliElements.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PropertyBag;

// The chart control without its window: the 34 elements, the persisted
// properties, the layout of the three regional styles and the placing of
// body names into cells. The widget Kundali paints it and relays input.
class KundaliModel {
public:
    using FontRef = std::shared_ptr<QFont>;
    static constexpr int Cells = 12;

    KundaliModel();

    // Tells the host that the persisted property of that name changed.
    std::function<void(const QString &key)> PropertyChanged;

    // --- Persistence ---
    void InitProperties(const QFont &ambientFont);
    void WriteProperties(PropertyBag &bag) const;
    void ReadProperties(const PropertyBag &bag, const QFont &ambientFont);

    // --- Properties ---
    std::uint32_t BackColor() const { return m_backColor; }
    void setBackColor(std::uint32_t colour);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(std::uint32_t colour);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The font objects themselves: a change to them shows at the next layout.
    FontRef HouseFont() const { return m_houseFont; }
    void setHouseFont(const FontRef &font);
    FontRef PlanetFont() const { return m_planetFont; }
    void setPlanetFont(const FontRef &font);
    std::uint32_t LineColor() const { return m_lineColor; }
    void setLineColor(std::uint32_t colour);
    int LineWidth() const { return m_lineWidth; }
    void setLineWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    QImage CentrePic() const { return m_picture.picture; }
    void setCentrePic(const QImage &picture);
    int HouseNumber() const { return m_houseNumber; }
    void setHouseNumber(int sign);
    std::uint32_t TextColor() const { return m_textColor; }
    void setTextColor(std::uint32_t colour);
    int ChartStyle() const { return m_chartStyle; }
    void setChartStyle(int style);
    std::uint32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(std::uint32_t colour);
    std::uint32_t NumberColor() const { return m_numberColor; }
    void setNumberColor(std::uint32_t colour);
    bool InvisHouseNum() const { return m_invisHouseNum; }

    // --- Layout ---
    // The surface's size in pixels; element boxes in twips follow from it.
    void setSurfaceSize(const QSizeF &pixels) { m_surface = pixels; }
    QSizeF surfaceSize() const { return m_surface; }
    void Resize();
    void PutEastText();
    void PutSouthText();

    // --- Texts ---
    // Appends the name to the cell of the sign; false (and nothing changes)
    // when the style is unknown or the sign has no cell.
    bool PlanetPlace(int sign, const QString &text);
    void Clear();
    QString HouseText(int house) const;
    int LagnaNo() const;
    void MakeHouseInvisible();
    // The pixel boxes of houses 1 to 3 that the North Indian redraw paints.
    std::array<QRect, 3> NorthTextRects() const;

    // --- Elements ---
    const KundaliLabel &planetLabel(int cell) const { return m_planets.at(cell); }
    const KundaliLabel &numberLabel(int cell) const { return m_numbers.at(cell); }
    const KundaliSquare &square() const { return m_square; }
    const KundaliPicture &picture() const { return m_picture; }
    const KundaliLine &line(int index) const { return m_lines.at(index); }
    // The label's box in logical units; a size-to-text label is measured.
    QRectF labelBox(const KundaliLabel &label) const;
    // Logical units to pixels and twips of the surface.
    QRectF toPixels(const QRectF &logical) const;
    QPointF toPixels(const QPointF &logical) const;
    QRectF toTwips(const QRectF &logical) const;
    QPointF toTwips(const QPointF &logical) const;
    QPointF fromPixels(const QPointF &pixels) const;

private:
    void notify(const QString &key);
    void arrange();
    void placeCommon();
    void PutNorthText();
    void placeNumbersAndBoxes(int style);
    void ApplyBorderWidth();
    void ApplyLineWidth();
    void applyFonts();

    std::array<KundaliLabel, Cells> m_planets;
    std::array<KundaliLabel, Cells> m_numbers;
    KundaliSquare m_square;
    KundaliPicture m_picture;
    std::array<KundaliLine, 8> m_lines;

    std::uint32_t m_backColor = 0x8000000F;
    std::uint32_t m_foreColor = 0x80000012;
    bool m_enabled = true;
    FontRef m_houseFont;
    FontRef m_planetFont;
    std::uint32_t m_lineColor = 0;
    int m_lineWidth = 1;
    int m_borderWidth = 1;
    int m_houseNumber = 1;
    std::uint32_t m_textColor = 0;
    int m_chartStyle = 0;
    std::uint32_t m_borderColor = 0;
    std::uint32_t m_numberColor = 0;
    bool m_invisHouseNum = false;
    QSizeF m_surface;
};
