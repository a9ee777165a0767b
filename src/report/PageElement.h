#pragma once
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <cstdint>

// One control of a report page as the screen, the printer and the PDF
// export all see it. Geometry is in twips; an element inside a frame is
// placed relative to that frame (see PageModel::pageBox).
struct PageElement {
    enum class Kind { Label, Line, Rectangle, Circle, Frame, Chart };
    // Label alignment as the page design stores it.
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    Kind kind = Kind::Label;
    QString name;
    QRectF box;         // labels, shapes, frames and the chart
    QLineF line;        // lines
    QString container;  // the frame holding the element, or empty
    QString text;       // labels
    QFont font;         // labels
    std::uint32_t colour = 0; // text colour of a label, border colour otherwise (0x00BBGGRR)
    int alignment = AlignLeft;
    int borderWidth = 1; // pixels of a line or shape border
    bool visible = true;
};
