/*
 * Checks the layout KundaliModel computes on a 1000-unit logical square. It covers line ends and
 * visibility for each chart style, planet and number label boxes, number texts against the first
 * house, the border inset, and mapping to pixels and twips. Every case builds its model through
 * laidOut, which calls the setters in a fixed order. The geometry is read straight after, with no
 * Resize call, so those setters leave the chart laid out.
 */
#include "controls/KundaliExpunger.h"
#include "controls/KundaliModel.h"

#include <gtest/gtest.h>

namespace {

// Sets the font first, then surface size, house number and style; style goes last, so the layout
// it leaves already uses the size and house number. The default 400 x 400 surface gives 0.4 pixels
// per logical unit.
KundaliModel laidOut(int style, int houseNumber = 1, QSizeF size = QSizeF(400, 400))
{
    KundaliModel chart;
    chart.InitProperties(QFont(QStringLiteral("Liberation Sans"), 9));
    chart.setSurfaceSize(size);
    chart.setHouseNumber(houseNumber);
    chart.setChartStyle(style);
    return chart;
}

// One expected line: the chart style, the line's 1-based number and its two end points in logical
// units.
struct LineCase {
    int style;
    int line; // 1 to 8
    QLineF expected;
};

} // namespace

TEST(KundaliExpunger12, ReducesIntoTheChartCycle)
{
    // Each pair is an input and the value Expunger12 must return. 12 and -12 stay 12, 24 and 36
    // give 0 while -24 gives 12, negatives wrap upward (-1 to 11), fractions survive (5.5), and a
    // huge value must match fmod by 12.
    const std::pair<double, double> cases[] = {
        {1, 1}, {12, 12}, {13, 1}, {23, 11}, {24, 0}, {25, 1}, {36, 0}, {0, 0},
        {-1, 11}, {-11, 1}, {-12, 12}, {-24, 12}, {5.5, 5.5}, {1e18, std::fmod(1e18, 12.0)},
    };
    for (const auto &[in, out] : cases)
        EXPECT_DOUBLE_EQ(KundaliCells::Expunger12(in), out) << in;
    // NaN must come back as 0, not NaN.
    EXPECT_EQ(KundaliCells::Expunger12(std::nan("")), 0);
}

TEST(KundaliGeometry, LinesOfEachStyle)
{
    // End points on the 1000 square. Style 0 has four diagonals between side midpoints and two
    // corner-to-corner diagonals. Style 1 cuts at 375 and 625 with four short corner diagonals.
    // Style 2 cuts at 250 and 750, plus four stubs running in from the side midpoints, e.g. Line5
    // (500,0)-(500,250).
    const LineCase cases[] = {
        {0, 1, {500, 0, 0, 500}}, {0, 2, {500, 0, 1000, 500}}, {0, 3, {0, 500, 500, 1000}},
        {0, 4, {500, 1000, 1000, 500}}, {0, 5, {0, 0, 1000, 1000}}, {0, 6, {1000, 0, 0, 1000}},
        {1, 1, {375, 0, 375, 1000}}, {1, 2, {625, 0, 625, 1000}}, {1, 3, {0, 375, 1000, 375}},
        {1, 4, {0, 625, 1000, 625}}, {1, 5, {0, 0, 375, 375}}, {1, 6, {1000, 1000, 625, 625}},
        {1, 7, {625, 375, 1000, 0}}, {1, 8, {0, 1000, 375, 625}},
        {2, 1, {250, 0, 250, 1000}}, {2, 2, {750, 0, 750, 1000}}, {2, 3, {0, 250, 1000, 250}},
        {2, 4, {0, 750, 1000, 750}}, {2, 5, {500, 0, 500, 250}}, {2, 6, {500, 750, 500, 1000}},
        {2, 7, {0, 500, 250, 500}}, {2, 8, {750, 500, 1000, 500}},
    };
    for (const auto &c : cases) {
        const KundaliModel chart = laidOut(c.style);
        // line() takes a 0-based index, so Line1 is line(0).
        EXPECT_EQ(chart.line(c.line - 1).line, c.expected) << "style " << c.style << " Line" << c.line;
        EXPECT_TRUE(chart.line(c.line - 1).visible);
    }
}

TEST(KundaliGeometry, NorthHidesLine7And8AndOthersShowThem)
{
    // Style 1 shows Line7 (index 6). Style 0 uses only six lines, so indices 6 and 7 are hidden,
    // and style 2 shows them again.
    KundaliModel chart = laidOut(1);
    EXPECT_TRUE(chart.line(6).visible);
    chart.setChartStyle(0);
    EXPECT_FALSE(chart.line(6).visible);
    EXPECT_FALSE(chart.line(7).visible);
    chart.setChartStyle(2);
    EXPECT_TRUE(chart.line(7).visible);
}

struct CellCase {
    int style;
    int cell;
    QRectF box;
    QPointF number; // (-1, -1): not checked
};

TEST(KundaliGeometry, TextBoxesAndNumberPlaces)
{
    // Boxes are x, y, width, height in logical units, and number is the expected top-left of the
    // number label. For example, style 0 cell 0 spans 400 to 600 across and 100 to 400 down.
    const CellCase cases[] = {
        {0, 0, {400, 100, 200, 300}, {490, 40}},  {0, 1, {150, 20, 210, 120}, {70, 10}},
        {0, 3, {150, 350, 200, 300}, {50, 480}},  {0, 5, {160, 840, 180, 145}, {70, 920}},
        {0, 7, {660, 830, 180, 150}, {890, 920}}, {0, 9, {650, 350, 200, 300}, {920, 480}},
        {0, 11, {640, 20, 220, 120}, {900, 10}},
        {1, 0, {385, 40, 225, 260}, {400, 315}},  {1, 3, {10, 390, 250, 200}, {330, 400}},
        {1, 6, {390, 690, 220, 270}, {400, 630}}, {1, 9, {690, 390, 290, 200}, {635, 400}},
        {1, 2, {10, 160, 150, 210}, {-1, -1}},    {1, 11, {640, 10, 150, 200}, {-1, -1}},
        {2, 0, {260, 70, 220, 170}, {260, 10}},   {2, 3, {760, 320, 220, 170}, {760, 260}},
        {2, 5, {760, 820, 220, 170}, {760, 760}}, {2, 8, {10, 820, 220, 170}, {15, 760}},
        {2, 11, {10, 70, 220, 170}, {15, 10}},
    };
    for (const auto &c : cases) {
        const KundaliModel chart = laidOut(c.style);
        EXPECT_EQ(chart.planetLabel(c.cell).box, c.box) << "style " << c.style << " cell " << c.cell;
        // A negative number x marks a cell whose number label is not checked.
        if (c.number.x() >= 0)
            EXPECT_EQ(chart.numberLabel(c.cell).box.topLeft(), c.number)
                << "style " << c.style << " cell " << c.cell;
    }
}

TEST(KundaliGeometry, NorthNumbersFollowTheFirstHouse)
{
    // In style 0, cell i shows first house + i, wrapping after 12. First house 5 gives 5..12 then
    // 1..4, and 12 gives 12 then 1..11. First house 0 gives 0..11 and never reaches 12.
    const std::pair<int, QStringList> cases[] = {
        {1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {5, {"5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3", "4"}},
        {12, {"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
        {0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
    };
    for (const auto &[first, numbers] : cases) {
        const KundaliModel chart = laidOut(0, first);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(chart.numberLabel(i).text, numbers[i]) << first << " cell " << i;
            EXPECT_TRUE(chart.numberLabel(i).visible);
            // Style 0 numbers are drawn without a background.
            EXPECT_FALSE(chart.numberLabel(i).opaque);
        }
    }
}

TEST(KundaliGeometry, EastNumbersOnlyTheMiddleCells)
{
    // Style 1 with first house 7 shows numbers only in cells 0, 3, 6 and 9. Their text is i + 1,
    // whatever the house number. They are opaque, and Resize carries the new back colour onto
    // them.
    KundaliModel chart = laidOut(1, 7);
    chart.setBackColor(0x00FF00);
    chart.Resize();
    for (int i = 0; i < 12; ++i) {
        const KundaliLabel &n = chart.numberLabel(i);
        if (i % 3 == 0) {
            EXPECT_TRUE(n.visible) << i;
            EXPECT_EQ(n.text, QString::number(i + 1));
            EXPECT_TRUE(n.opaque);
            EXPECT_EQ(n.backColor, 0x00FF00u);
        } else {
            EXPECT_FALSE(n.visible) << i;
        }
    }
    // Back to South or North: all twelve numbers again.
    chart.setChartStyle(2);
    // Style 2 also numbers all twelve cells 1..12 and ignores first house 7.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(chart.numberLabel(i).visible);
        EXPECT_EQ(chart.numberLabel(i).text, QString::number(i + 1));
    }
    // Passing through style 1 back to style 0 makes all twelve visible again. LagnaNo reads cell
    // 0's number, which style 0 takes from house number 7.
    chart.setChartStyle(1);
    chart.setChartStyle(0);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(chart.numberLabel(i).visible);
    EXPECT_EQ(chart.LagnaNo(), 7);
}

TEST(KundaliGeometry, HiddenNumbersStayHiddenInEveryLayout)
{
    // MakeHouseInvisible must survive every style change, a new surface size and Resize.
    KundaliModel chart = laidOut(0);
    chart.MakeHouseInvisible();
    for (int style : {2, 1, 0, 2}) {
        chart.setChartStyle(style);
        chart.setSurfaceSize(QSizeF(300, 500));
        chart.Resize();
        for (int i = 0; i < 12; ++i)
            EXPECT_FALSE(chart.numberLabel(i).visible) << style << " " << i;
    }
}

TEST(KundaliGeometry, BorderSquareInsetByItsPenWidth)
{
    KundaliModel chart = laidOut(0);
    // With the default border width, the square starts 2 units in and ends at 1000. Width 3 moves
    // the start to 4, and 4 + 996 keeps the right edge at 1000. The centre picture is a 200-unit
    // square centred on 500.
    EXPECT_EQ(chart.square().box, QRectF(2, 2, 998, 998));
    chart.setBorderWidth(3);
    chart.Resize();
    EXPECT_EQ(chart.square().box, QRectF(4, 4, 996, 996));
    EXPECT_EQ(chart.square().box.right(), 1000);
    EXPECT_EQ(chart.picture().box, QRectF(400, 400, 200, 200));
}

TEST(KundaliGeometry, UnknownStyleMovesNothing)
{
    // Style 3 is stored and reported back, but the lines and labels keep their style 2 places.
    // setLineWidth still reaches Line8 (index 7).
    KundaliModel chart = laidOut(2);
    chart.setLineWidth(3);
    chart.setChartStyle(3);
    EXPECT_EQ(chart.ChartStyle(), 3);
    EXPECT_EQ(chart.line(0).line, QLineF(250, 0, 250, 1000));
    EXPECT_EQ(chart.planetLabel(0).box, QRectF(260, 70, 220, 170));
    EXPECT_EQ(chart.line(7).width, 3); // pen widths still applied
}

TEST(KundaliGeometry, StretchesWithTheSurface)
{
    // On an 800 x 400 surface, logical 1000 is 800 pixels across and 400 down, so (500,0) maps to
    // (400,0) and (0,500) to (0,200). For twips, (500,1000) becomes pixels (400,400), and 15 twips
    // a pixel gives (6000,6000).
    const KundaliModel chart = laidOut(0, 1, QSizeF(800, 400));
    EXPECT_EQ(chart.toPixels(chart.line(0).line.p1()), QPointF(400, 0));
    EXPECT_EQ(chart.toPixels(chart.line(0).line.p2()), QPointF(0, 200));
    // Twips of the surface: 15 to the pixel.
    EXPECT_EQ(chart.toTwips(QPointF(500, 1000)), QPointF(6000, 6000));
}

TEST(KundaliGeometry, StyleChangeKeepsTextsInTheirCells)
{
    // Sign 5 placed under style 1 lands in cell 4 and stays in that cell through styles 2 and 0.
    // The text keeps its appended blank, while the box moves to where each style puts cell 4.
    KundaliModel chart = laidOut(0);
    chart.setChartStyle(1);
    chart.PlanetPlace(5, QStringLiteral("Ju"));
    chart.setChartStyle(2);
    EXPECT_EQ(chart.planetLabel(4).text, QStringLiteral("Ju "));
    EXPECT_EQ(chart.planetLabel(4).box, QRectF(760, 570, 220, 170));
    chart.setChartStyle(0);
    EXPECT_EQ(chart.planetLabel(4).text, QStringLiteral("Ju "));
    EXPECT_EQ(chart.planetLabel(4).box, QRectF(15, 660, 150, 180));
}
