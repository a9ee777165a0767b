#include "platform/gui/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole systemRole(std::uint32_t index)
{
    switch (index) {
    case 5: return QPalette::Base;              // window background
    case 8: return QPalette::Text;              // window text
    case 9: return QPalette::WindowText;        // caption text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

} // namespace

namespace OleColor {

QColor toQColor(std::uint32_t value)
{
    if (value & 0x80000000u)
        return QGuiApplication::palette().color(systemRole(value & 0xFFu));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t fromQColor(const QColor &colour)
{
    return std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8)
           | (std::uint32_t(colour.blue()) << 16);
}

} // namespace OleColor
