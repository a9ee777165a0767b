/*
 * Checks how PlanetPlace maps a sign to one of twelve cells for each style and first house, how
 * names build up in a cell, and which inputs it rejects. It also covers what Clear, HouseText,
 * LagnaNo and NorthTextRects report. Each placement case writes a single name, and cellOf finds
 * the cell that holds it.
 */
#include "controls/KundaliModel.h"

#include <gtest/gtest.h>

namespace {

KundaliModel chartOf(int style, int houseNumber)
{
    KundaliModel chart;
    chart.InitProperties(QFont());
    chart.setSurfaceSize(QSizeF(300, 300));
    chart.setChartStyle(style);
    chart.setHouseNumber(houseNumber);
    return chart;
}

// Returns the first cell with a non-empty planet text, or -1 when every cell is empty.
int cellOf(const KundaliModel &chart)
{
    for (int i = 0; i < 12; ++i)
        if (!chart.planetLabel(i).text.isEmpty())
            return i;
    return -1;
}

struct PlaceCase {
    int style;
    int houseNumber;
    int sign;
    int cell;
};

} // namespace

TEST(KundaliPlacement, SignGoesToItsCell)
{
    // In style 0 the cell is sign minus first house, wrapped into 0..11. With first house 4: sign
    // 4 gives 0, 5 gives 1, 3 gives 11 and 1 gives 9; with first house 7, sign 6 gives 11. Styles
    // 1 and 2 ignore the house number and put sign s in cell s - 1.
    const PlaceCase cases[] = {
        {0, 4, 4, 0}, {0, 4, 5, 1}, {0, 4, 3, 11}, {0, 4, 1, 9}, {0, 1, 1, 0}, {0, 1, 12, 11},
        {0, 12, 11, 11}, {0, 12, 1, 1}, {0, 7, 6, 11},
        {1, 4, 1, 0}, {1, 9, 1, 0}, {1, 1, 12, 11}, {2, 4, 1, 0}, {2, 12, 7, 6}, {2, 1, 12, 11},
    };
    for (const auto &c : cases) {
        KundaliModel chart = chartOf(c.style, c.houseNumber);
        EXPECT_TRUE(chart.PlanetPlace(c.sign, QStringLiteral("Su")));
        EXPECT_EQ(cellOf(chart), c.cell) << "style " << c.style << " first house " << c.houseNumber
                                         << " sign " << c.sign;
    }
}

TEST(KundaliPlacement, NamesAccumulateWithOneBlank)
{
    KundaliModel chart = chartOf(2, 1);
    // HouseText takes a sign number. Each name is trimmed, given one trailing blank and appended,
    // so padding around Ma collapses to "Ma ".
    chart.PlanetPlace(3, QStringLiteral("Su"));
    EXPECT_EQ(chart.HouseText(3), QStringLiteral("Su "));
    chart.PlanetPlace(3, QStringLiteral("Mo"));
    EXPECT_EQ(chart.HouseText(3), QStringLiteral("Su Mo "));
    chart.PlanetPlace(4, QStringLiteral("   Ma  "));
    EXPECT_EQ(chart.HouseText(4), QStringLiteral("Ma "));
}

TEST(KundaliPlacement, NoCellNoChange)
{
    // A sign outside 1..12 or a style outside 0..2 makes PlanetPlace return false and leave every
    // cell empty.
    const std::pair<int, int> cases[] = {{1, 13}, {2, 0}, {2, -3}, {5, 1}, {3, 4}};
    for (const auto &[style, sign] : cases) {
        KundaliModel chart = chartOf(style, 1);
        EXPECT_FALSE(chart.PlanetPlace(sign, QStringLiteral("Su"))) << style << " " << sign;
        EXPECT_EQ(cellOf(chart), -1);
    }
}

TEST(KundaliPlacement, ClearAndHouseText)
{
    KundaliModel chart = chartOf(0, 1);
    chart.PlanetPlace(1, QStringLiteral("La"));
    EXPECT_EQ(chart.HouseText(1), QStringLiteral("La "));
    // Signs 0 and 13 have no cell and read back as an empty string.
    EXPECT_EQ(chart.HouseText(0), QString());
    EXPECT_EQ(chart.HouseText(13), QString());
    // Clear empties the planet texts but leaves the house numbers.
    chart.Clear();
    EXPECT_EQ(chart.HouseText(1), QString());
    EXPECT_EQ(chart.numberLabel(0).text, QStringLiteral("1")); // numbers stay
}

TEST(KundaliPlacement, LagnaNoIsTheFirstCellsNumber)
{
    // LagnaNo is cell 0's number. Style 0 with first house 7 gives 7, while styles 1 and 2 always
    // number cell 0 as 1. A model never laid out gives 0.
    EXPECT_EQ(chartOf(0, 7).LagnaNo(), 7);
    EXPECT_EQ(chartOf(2, 7).LagnaNo(), 1);
    EXPECT_EQ(chartOf(1, 7).LagnaNo(), 1);
    KundaliModel fresh;
    EXPECT_EQ(fresh.LagnaNo(), 0); // no layout yet
}

TEST(KundaliPlacement, NorthRedrawBoxesInPixels)
{
    // The rectangles are in pixels of the 400 x 200 surface, scaled 0.4 across and 0.2 down. QRect
    // from two points includes both corners, so the first box is 100 x 60 pixels.
    KundaliModel chart = chartOf(0, 1);
    chart.setSurfaceSize(QSizeF(400, 200));
    const auto rects = chart.NorthTextRects();
    EXPECT_EQ(rects[0], QRect(QPoint(154, 28), QPoint(253, 87)));
    EXPECT_EQ(rects[1], QRect(QPoint(60, 4), QPoint(143, 27)));
    EXPECT_EQ(rects[2], QRect(QPoint(6, 32), QPoint(65, 67)));
}
