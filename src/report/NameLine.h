#pragma once
// The names a page shows in one line: the person's, or a couple's joined
// when both are given, fitted into the room the page has for them.
#include <QString>

#include <functional>

class QFont;

namespace NameLine {

// The two names joined by `joiner`; the one name alone when the other is
// empty, and empty when both are.
QString Join(const QString &first, const QString &second, const QString &joiner);

// The width of a text as a device measures it.
using Measure = std::function<double(const QString &)>;

// The names joined as Join does, no wider than `width`: a name too long is
// cut between characters and ends in an ellipsis. Of a couple each name
// keeps at least half of the room, so that both stay in sight.
QString Fit(const QString &first, const QString &second, const QString &joiner, double width,
            const Measure &measure);

// The width of a text in twips in `font`, the same on every device.
Measure Twips(const QFont &font);

} // namespace NameLine
