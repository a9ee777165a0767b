#pragma once
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

// The fixed places of the chart's elements in its 1000 x 1000 logical space,
// for each regional style (0 North, 1 East, 2 South Indian).
namespace KundaliGeometry {

constexpr double LogicalSize = 1000.0;
constexpr int Cells = 12;
constexpr int Lines = 8;

bool isKnownStyle(int style);
// Line1 .. Line8 (index 0 .. 7); North Indian has no Line7 and Line8.
std::optional<QLineF> line(int style, int index);
// Top-left corner of lblHouseNo(cell); none where the style leaves it where it was.
std::optional<QPointF> numberPosition(int style, int cell);
// Box of lblPlanet(cell).
QRectF textBox(int style, int cell);
// The centre picture's box.
QRectF centreBox();
// The border square for a pen width w at the start of the layout.
QRectF squareBox(double penWidth);

} // namespace KundaliGeometry
