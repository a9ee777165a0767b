#pragma once
#include "report/PageModel.h"

#include <QStringList>

// The design of the cover page: every control with its place, design font
// and design text, before the page is filled. Second-person controls start
// hidden.
namespace CoverLayout {

// 8.5 x 11 inches.
constexpr double PageWidth = 12240;
constexpr double PageHeight = 15840;

PageModel Build();

// Rows of a person, top to bottom: caption and value label of each, with
// "Per1" standing for the person ("Per1" or "Per2").
struct PersonRow {
    QString caption;
    QString value;
};
QList<PersonRow> PersonRows(const QString &person);

// The footer's design text.
QString FooterText();

// The glyph of the ringed logo at the head of every page, drawn in the
// astrology face: a sun with its rays, which the face's shipped font has.
QString LogoGlyph();

// The lagna window's row ("From ... To ..."), once filled and styled: a time
// that carries its date is wider than the design's box, so the row is laid
// out from the widths of its texts, between the value column and the line
// beside the chart, in a smaller size when they would not fit otherwise.
// A row whose texts fit their design boxes keeps the design.
void FitLagnaWindow(PageModel &page);

// The note of a best moment that something holds back, on a row of its own
// at the foot of the best muhurtha's box, under the score and across the
// chart's column: the box grows to hold it and the owner's lines below move
// down with it, in a smaller size where the page would not hold them
// otherwise.
void FitHeldBackNote(PageModel &page, const QString &text);

} // namespace CoverLayout
