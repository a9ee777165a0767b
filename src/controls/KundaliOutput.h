#pragma once

class KundaliModel;
class PageCanvas;

// The chart drawn onto a page: the border square, the lines and the labels
// with text, each at its offset in twips from the chart's top-left corner
// (X, Y). The centre picture is never output.
namespace KundaliOutput {

// On a printer canvas (twips): lines 10 dots wide, the square 5, labels
// word-wrapped when wider than their box.
void PrintKundli(const KundaliModel &chart, double x, double y, PageCanvas &printer);
// The same walk, lines 5 dots wide and labels printed as single lines at
// their top-left corner in the report's normal font.
void PrintKundaliNonApi(const KundaliModel &chart, double x, double y, PageCanvas &printer);
// On a PDF canvas (tenths of a millimetre; twips / 5.67). The pen width is
// the canvas's own.
void DrawPDFKundli(const KundaliModel &chart, double x, double y, PageCanvas &pdf);

} // namespace KundaliOutput
