#pragma once
#include <QColor>
#include <cstdint>

// Colours as the controls store them: 0x00BBGGRR (red in the low byte), or
// 0x800000nn for the desktop's system colour nn, which follows the palette.
namespace OleColor {

QColor toColor(std::uint32_t value);
std::uint32_t fromColor(const QColor &c);

} // namespace OleColor
