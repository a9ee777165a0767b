#include "report/NameLine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace NameLine {
namespace {

const QString Ellipsis = QString(QChar(0x2026));

// The longest start of the text, cut where a character ends, that fits
// with the ellipsis behind it.
QString elide(const QString &text, double width, const Measure &measure)
{
    if (measure(text) <= width)
        return text;
    std::vector<qsizetype> ends;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        ends.push_back(at);
    const auto cut = [&](qsizetype end) { return text.left(end).trimmed() + Ellipsis; };
    const auto fits = std::partition_point(ends.begin(), ends.end(),
                                           [&](qsizetype end) { return measure(cut(end)) <= width; });
    if (fits == ends.begin())
        return measure(Ellipsis) <= width ? Ellipsis : QString();
    return cut(*(fits - 1));
}

} // namespace

QString Join(const QString &first, const QString &second, const QString &joiner)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + joiner + second;
}

QString Fit(const QString &first, const QString &second, const QString &joiner, double width,
            const Measure &measure)
{
    const QString whole = Join(first, second, joiner);
    if (measure(whole) <= width)
        return whole;
    if (first.isEmpty() || second.isEmpty())
        return elide(whole, width, measure);
    const double a = measure(first);
    const double b = measure(second);
    double room = width - measure(joiner);
    // Measuring the pieces alone can miss a little of the whole line's width
    // (kerning at the joins): a line still too wide tries a narrower room.
    for (int attempt = 0; attempt < 10 && room > 0; ++attempt) {
        const double half = room / 2;
        double forFirst = half;
        double forSecond = half;
        if (a <= half)
            forFirst = a, forSecond = room - a;
        else if (b <= half)
            forSecond = b, forFirst = room - b;
        const QString line = elide(first, forFirst, measure) + joiner + elide(second, forSecond, measure);
        if (measure(line) <= width)
            return line;
        room -= width / 50;
    }
    return elide(whole, width, measure);
}

Measure Twips(const QFont &font)
{
    // A device of 1440 dots to the inch measures in twips.
    auto device = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(1440.0 / 0.0254));
    device->setDotsPerMeterX(dotsPerMetre);
    device->setDotsPerMeterY(dotsPerMetre);
    auto metrics = std::make_shared<QFontMetricsF>(font, device.get());
    return [device, metrics](const QString &text) { return metrics->horizontalAdvance(text); };
}

} // namespace NameLine
