#pragma once

class PageModel;
class QPainter;

// Draws a page's labels, lines and shapes on a screen surface, 15 twips to
// the pixel; the chart is a control of its own and draws itself.
namespace PagePainter {

void paint(QPainter &painter, const PageModel &page);

} // namespace PagePainter
