/*
 * Serves the chart's fixed layout tables by style and index, all in the 1000 by 1000 logical
 * space: lines as x1, y1, x2, y2, number corners as points, and text boxes as left, top, width,
 * height. Rows of the per-cell tables are indexed by cell 0 to 11. An out-of-range style, cell or
 * index gives nullopt or an empty rectangle instead of reading past a table.
 */
#include "controls/KundaliGeometry.h"

namespace KundaliGeometry {

namespace {

// North has only six rows, so line() checks the index against 6 before reading here.
constexpr double NorthLines[6][4] = {
    {500, 0, 0, 500}, {500, 0, 1000, 500}, {0, 500, 500, 1000},
    {500, 1000, 1000, 500}, {0, 0, 1000, 1000}, {1000, 0, 0, 1000},
};
constexpr double EastLines[8][4] = {
    {375, 0, 375, 1000}, {625, 0, 625, 1000}, {0, 375, 1000, 375}, {0, 625, 1000, 625},
    {0, 0, 375, 375}, {1000, 1000, 625, 625}, {625, 375, 1000, 0}, {0, 1000, 375, 625},
};
constexpr double SouthLines[8][4] = {
    {250, 0, 250, 1000}, {750, 0, 750, 1000}, {0, 250, 1000, 250}, {0, 750, 1000, 750},
    {500, 0, 500, 250}, {500, 750, 500, 1000}, {0, 500, 250, 500}, {750, 500, 1000, 500},
};

// Each row is the top-left corner of that cell's number label.
constexpr double NorthNumbers[Cells][2] = {
    {490, 40}, {70, 10}, {15, 60}, {50, 480}, {15, 880}, {70, 920},
    {490, 910}, {890, 920}, {940, 880}, {920, 480}, {940, 70}, {900, 10},
};
constexpr double NorthBoxes[Cells][4] = {
    {400, 100, 200, 300}, {150, 20, 210, 120}, {15, 160, 150, 180}, {150, 350, 200, 300},
    {15, 660, 150, 180}, {160, 840, 180, 145}, {400, 600, 200, 300}, {660, 830, 180, 150},
    {840, 660, 150, 180}, {650, 350, 200, 300}, {840, 160, 150, 180}, {640, 20, 220, 120},
};
constexpr double EastBoxes[Cells][4] = {
    {385, 40, 225, 260}, {210, 20, 150, 190}, {10, 160, 150, 210}, {10, 390, 250, 200},
    {10, 640, 160, 185}, {210, 800, 150, 180}, {390, 690, 220, 270}, {640, 800, 150, 180},
    {830, 640, 150, 190}, {690, 390, 290, 200}, {840, 165, 150, 200}, {640, 10, 150, 200},
};
constexpr double SouthNumbers[Cells][2] = {
    {260, 10}, {510, 10}, {760, 10}, {760, 260}, {760, 510}, {760, 760},
    {510, 760}, {260, 760}, {15, 760}, {15, 510}, {15, 260}, {15, 10},
};
// Only top-left corners are stored; every South box has the same size, SouthBoxWidth by
// SouthBoxHeight, which textBox adds.
constexpr double SouthBoxes[Cells][2] = {
    {260, 70}, {510, 70}, {760, 70}, {760, 320}, {760, 570}, {760, 820},
    {510, 820}, {260, 820}, {10, 820}, {10, 570}, {10, 320}, {10, 70},
};
constexpr double SouthBoxWidth = 220;
constexpr double SouthBoxHeight = 170;

QLineF toLine(const double (&l)[4])
{
    return QLineF(l[0], l[1], l[2], l[3]);
}

QRectF toRect(const double (&r)[4])
{
    return QRectF(r[0], r[1], r[2], r[3]);
}

bool validCell(int cell)
{
    return cell >= 0 && cell < Cells;
}

} // namespace

bool isKnownStyle(int style)
{
    return style >= 0 && style <= 2;
}

std::optional<QLineF> line(int style, int index)
{
    // This check against Lines (8) is what keeps the East and South cases inside their eight-row
    // tables. For example, line(0, 6) gives nullopt, while line(1, 6) gives the East row (625,
    // 375) to (1000, 0).
    if (index < 0 || index >= Lines)
        return std::nullopt;
    switch (style) {
    case 0: return index < 6 ? std::optional<QLineF>(toLine(NorthLines[index])) : std::nullopt;
    case 1: return toLine(EastLines[index]);
    case 2: return toLine(SouthLines[index]);
    default: return std::nullopt;
    }
}

std::optional<QPointF> numberPosition(int style, int cell)
{
    if (!validCell(cell))
        return std::nullopt;
    switch (style) {
    case 0: return QPointF(NorthNumbers[cell][0], NorthNumbers[cell][1]);
    // East moves only the numbers of cells 0, 3, 6 and 9; the other cells get nullopt, so
    // placeNumbersAndBoxes leaves their boxes where they were.
    case 1:
        switch (cell) {
        case 0: return QPointF(400, 315);
        case 3: return QPointF(330, 400);
        case 6: return QPointF(400, 630);
        case 9: return QPointF(635, 400);
        default: return std::nullopt;
        }
    case 2: return QPointF(SouthNumbers[cell][0], SouthNumbers[cell][1]);
    default: return std::nullopt;
    }
}

QRectF textBox(int style, int cell)
{
    if (!validCell(cell))
        return {};
    switch (style) {
    case 0: return toRect(NorthBoxes[cell]);
    case 1: return toRect(EastBoxes[cell]);
    case 2: return QRectF(SouthBoxes[cell][0], SouthBoxes[cell][1], SouthBoxWidth, SouthBoxHeight);
    default: return {};
    }
}

QRectF centreBox()
{
    return QRectF(400, 400, 200, 200);
}

QRectF squareBox(double penWidth)
{
    // The top-left corner moves in by penWidth + 1 and the size shrinks by penWidth, so the right
    // and bottom edges stay at 1000 for any width. With width 3 the square starts at 4 and is 996
    // wide.
    return QRectF(penWidth + 1, penWidth + 1, 999 - penWidth, 999 - penWidth);
}

} // namespace KundaliGeometry
