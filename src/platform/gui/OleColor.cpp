#include "platform/gui/OleColor.h"

#include <QApplication>
#include <QPalette>

namespace OleColor {

namespace {

// The system colours by number, as palette roles where Qt has one and as the
// classic desktop values otherwise.
QColor systemColor(unsigned n)
{
    const QPalette p = QApplication::palette();
    switch (n) {
    case 0: return p.color(QPalette::Button);          // scroll bar
    case 1: return QColor(0x3A, 0x6E, 0xA5);           // desktop
    case 2: return p.color(QPalette::Highlight);       // active title
    case 3: return p.color(QPalette::Mid);             // inactive title
    case 4: return p.color(QPalette::Window);          // menu
    case 5: return p.color(QPalette::Base);            // window
    case 6: return p.color(QPalette::Shadow);          // window frame
    case 7: return p.color(QPalette::WindowText);      // menu text
    case 8: return p.color(QPalette::Text);            // window text
    case 9: return p.color(QPalette::HighlightedText); // title text
    case 10: return p.color(QPalette::Button);         // active border
    case 11: return p.color(QPalette::Button);         // inactive border
    case 12: return p.color(QPalette::Mid);            // application workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);         // button face
    case 16: return p.color(QPalette::Dark);           // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return p.color(QPalette::Light);
    case 21: return p.color(QPalette::Shadow);
    case 22: return p.color(QPalette::Midlight);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

} // namespace

QColor toColor(std::uint32_t value)
{
    if (value & 0x80000000u)
        return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t fromColor(const QColor &c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

} // namespace OleColor
