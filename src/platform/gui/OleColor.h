#pragma once
#include <QColor>
#include <cstdint>

// Colours as the settings and the persisted properties store them: 32 bits,
// 0x00BBGGRR for a mixed colour, 0x800000nn for system colour nn (taken from
// the application's palette).
namespace OleColor {

QColor toQColor(std::uint32_t value);
std::uint32_t fromQColor(const QColor &colour);

constexpr std::uint32_t ButtonFace = 0x8000000F;
constexpr std::uint32_t ButtonText = 0x80000012;

} // namespace OleColor
