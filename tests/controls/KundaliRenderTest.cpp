/*
 * Tests the Kundali chart widget by resizing it, grabbing it into a QImage and reading pixels.
 * Each test sets a white background and a chart style from 0 to 2, and most hide the house numbers
 * so that only lines or placed text darken pixels. Pixels count as dark by grey level, and a 3 x 3
 * neighbourhood allows for anti-aliasing. The tests check lines at probe points, the line colour,
 * that text placed in a sign changes pixels only inside its cell, that house numbers can be
 * hidden, and that a North redraw repaints only the first house.
 */
#include "controls/Kundali.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Indexed by sign modulo 10, so signs 10 to 12 reuse the first three names, e.g. sign 12 takes
// Bodies[2], "Me".
const char *const Bodies[] = {"La", "Su", "Me", "Ve", "Ma", "Ju", "Sa", "Mo", "Ra", "Ke"};

// A chart of the given style with a body or two in every sign.
QImage render(int style, QSize size = QSize(400, 400), bool numbers = true)
{
    Kundali chart;
    chart.resize(size);
    chart.setBackColor(0xFFFFFF);
    chart.setChartStyle(style);
    chart.setHouseNumber(4);
    if (!numbers)
        chart.MakeHouseInvisible();
    return chart.grab().toImage();
}

bool dark(const QImage &image, int x, int y)
{
    // A pixel is dark when its grey level is below 160 on the 0 to 255 scale, so pale anti-aliased
    // edges do not count.
    return qGray(image.pixel(x, y)) < 160;
}

// Anti-aliased diagonals spread over neighbouring pixels.
bool nearDark(const QImage &image, int x, int y)
{
    // Reads the eight neighbours as well, so callers must keep probe points at least one pixel
    // inside the image.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dark(image, x + dx, y + dy))
                return true;
    return false;
}

int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    // Both bounds are inclusive, so QRect(104, 4, 16, 14) covers x 104 to 119 and y 4 to 17.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += dark(image, x, y) ? 1 : 0;
    return n;
}

void saveForViewing(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELANTOR_SAVE_RENDER");
    // Writes a PNG only when the variable names a folder; otherwise the test saves nothing.
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(KundaliRender, EachStyleForViewing)
{
    for (int style = 0; style < 3; ++style) {
        Kundali chart;
        chart.resize(360, 360);
        chart.setBackColor(0xFFFFFF);
        chart.setChartStyle(style);
        chart.setHouseNumber(4);
        for (int sign = 1; sign <= 12; ++sign) {
            // Every sign gets one name, and signs 3, 6, 9 and 12 get a second one, e.g. sign 6
            // adds Bodies[9], "Ke".
            chart.PlanetPlace(sign, QString::fromLatin1(Bodies[sign % 10]));
            if (sign % 3 == 0)
                chart.PlanetPlace(sign, QString::fromLatin1(Bodies[(sign + 3) % 10]));
        }
        // Sign 5 also gets a four-name string, giving that cell a longer text than the others.
        chart.PlanetPlace(5, QStringLiteral("Ur Ne Pl Ma"));
        const QImage image = chart.grab().toImage();
        saveForViewing(image, QStringLiteral("kundali-style-%1").arg(style));
        // Only checks that the grab succeeded; the image is meant for viewing when saved.
        EXPECT_FALSE(image.isNull());
    }
}

namespace {

struct Probe {
    int style;
    QList<QPoint> onLine;
    QList<QPoint> clear;
};

Kundali *bareChart(int style, int houseNumber = 1)
{
    // The caller owns the returned chart, and the tests wrap it in a unique_ptr.
    auto *chart = new Kundali;
    chart->resize(400, 400);
    chart->setBackColor(0xFFFFFF);
    chart->setChartStyle(style);
    chart->setHouseNumber(houseNumber);
    chart->MakeHouseInvisible();
    return chart;
}

} // namespace

TEST(KundaliRender, LinesOfEachStyleAreDrawn)
{
    // Coordinates are pixels on the 400 x 400 chart: onLine points must have dark within one
    // pixel, and clear points must have none.
    const Probe probes[] = {
        {0, {{50, 50}, {300, 100}, {50, 250}, {350, 50}, {300, 300}, {100, 300}}, {{200, 30}, {100, 200}, {380, 200}}},
        {1, {{75, 75}, {325, 75}, {150, 200}, {250, 300}, {200, 150}, {75, 325}, {325, 325}},
            {{200, 75}, {200, 200}, {75, 200}}},
        {2, {{100, 50}, {300, 350}, {200, 50}, {200, 350}, {50, 200}, {350, 200}, {250, 100}},
            {{200, 200}, {150, 150}, {250, 250}, {200, 130}}},
    };
    for (const auto &p : probes) {
        std::unique_ptr<Kundali> chart(bareChart(p.style));
        const QImage image = chart->grab().toImage();
        for (const QPoint &pt : p.onLine)
            EXPECT_TRUE(nearDark(image, pt.x(), pt.y())) << "style " << p.style << " at " << pt.x() << "," << pt.y();
        for (const QPoint &pt : p.clear)
            EXPECT_FALSE(nearDark(image, pt.x(), pt.y())) << "style " << p.style << " at " << pt.x() << "," << pt.y();
    }
}

TEST(KundaliRender, LinesTakeTheLineColour)
{
    std::unique_ptr<Kundali> chart(bareChart(2));
    chart->setLineColor(0x0000FF); // red
    chart->setLineWidth(3);
    // (100, 50) is one of style 2's onLine probe points, so it falls on a drawn line.
    const QColor c = chart->grab().toImage().pixelColor(100, 50);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 60);
}

struct TextCase {
    int style;
    int houseNumber;
    int sign;
    QRect cellPixels; // the cell's text box on a 400 x 400 chart
};

TEST(KundaliRender, PlacedTextAppearsOnlyInsideItsCell)
{
    const TextCase cases[] = {
        {0, 4, 4, QRect(160, 40, 80, 120)},   // house 1, top diamond
        {0, 4, 6, QRect(6, 64, 60, 72)},      // house 3
        {0, 4, 1, QRect(260, 140, 80, 120)},  // house 10, right diamond
        {1, 4, 1, QRect(154, 16, 90, 104)},
        {1, 4, 6, QRect(84, 320, 60, 72)},
        {2, 4, 1, QRect(104, 28, 88, 68)},
        {2, 4, 9, QRect(4, 328, 88, 68)},
    };
    for (const auto &c : cases) {
        std::unique_ptr<Kundali> chart(bareChart(c.style, c.houseNumber));
        const QImage before = chart->grab().toImage();
        chart->PlanetPlace(c.sign, QStringLiteral("Su"));
        chart->PlanetPlace(c.sign, QStringLiteral("Mo"));
        const QImage after = chart->grab().toImage();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    (c.cellPixels.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside)++;
        EXPECT_GT(inside, 20) << "style " << c.style << " sign " << c.sign;
        EXPECT_EQ(outside, 0) << "style " << c.style << " sign " << c.sign;
    }
}

TEST(KundaliRender, NumbersShowUnlessHidden)
{
    Kundali chart;
    chart.resize(400, 400);
    chart.setBackColor(0xFFFFFF);
    chart.setChartStyle(2);
    // South: the number of sign 1 sits at logical (260, 10), pixels (104, 4).
    EXPECT_GT(darkPixels(chart.grab().toImage(), QRect(104, 4, 16, 14)), 5);
    chart.MakeHouseInvisible();
    EXPECT_EQ(darkPixels(chart.grab().toImage(), QRect(104, 4, 16, 14)), 0);
}

TEST(KundaliRender, NorthRedrawPaintsTheFirstHousesAgain)
{
    std::unique_ptr<Kundali> chart(bareChart(0, 1));
    chart->PlanetPlace(1, QStringLiteral("Su Mo"));
    const QImage before = chart->grab().toImage();
    // The first planet label's box is kept so the test can check that DrawKundli leaves the layout
    // unchanged.
    const QRectF box = chart->model().planetLabel(0).box;
    chart->DrawKundli();
    const QImage after = chart->grab().toImage();
    EXPECT_EQ(chart->model().planetLabel(0).box, box);
    const QRect house1 = chart->model().NorthTextRects()[0];
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                // Every changed pixel must lie within house 1's text rectangle, widened by one
                // pixel.
                EXPECT_TRUE(house1.adjusted(-1, -1, 1, 1).contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
    // The next layout drops the redrawn texts.
    chart->setHouseNumber(1);
    // After the new layout the image must match the grab taken before the redraw.
    EXPECT_EQ(chart->grab().toImage(), before);
}
