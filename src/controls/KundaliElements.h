#pragma once
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <cstdint>

// The visual elements of the chart control. Positions are in the chart's
// 1000 x 1000 logical space; colours in the stored 0x00BBGGRR form.

struct KundaliLabel {
    enum Alignment { Left = 0, Right = 1, Centre = 2 };

    bool visible = true;
    QRectF box;             // a size-to-text label uses only the top-left corner
    bool autoSize = false;  // size follows the text
    QString text;
    std::uint32_t textColor = 0;
    std::uint32_t backColor = 0x8000000F;
    bool opaque = false;
    QFont font;
    int alignment = Centre;
};

struct KundaliLine {
    bool visible = true;
    QLineF line;
    std::uint32_t color = 0;
    int width = 1;
};

struct KundaliSquare {
    bool visible = true;
    QRectF box;
    std::uint32_t color = 0;
    int width = 1;
    int shape = 0; // 0 is the plain rectangle
};

struct KundaliPicture {
    bool visible = true;
    QRectF box;
    QImage picture;
};
