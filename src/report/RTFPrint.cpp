#include "report/RTFPrint.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/gui/PageCanvas.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/clsPerson.h"
#include "report/CoverLayout.h"
#include "report/NameLine.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerMetre = TwipsPerInch / 0.0254;

// The text laid out in twips: a device of 1440 dots to the inch measures
// the fonts, so the layout's unit is the twip and the printer maps it as
// it maps every other position of the page.
class TextPages {
public:
    TextPages(const QTextDocument &source, const PageCanvas &printer)
        : m_device(1, 1, QImage::Format_RGB32), m_units(printer.unitsPerInch() / TwipsPerInch)
    {
        m_device.setDotsPerMeterX(int(std::lround(TwipsPerMetre)));
        m_device.setDotsPerMeterY(int(std::lround(TwipsPerMetre)));
        const QSizeF sheet = m_units > 0 ? printer.pageSize() / m_units : QSizeF();
        const QMarginsF &m = RTFPrint::PageMargins;
        // A sheet too small for the margins still gets an inch of text. The
        // height in whole twips: the layout keeps its page breaks in 1/64
        // steps, and a height between them puts a line moved to the next
        // page a hair above that page's top: it would print in the bottom
        // margin of the page before, and its own page would begin with a
        // blank line, in mid-sentence.
        m_area = QSizeF(std::max(TwipsPerInch, sheet.width() - m.left() - m.right()),
                        std::max(TwipsPerInch, std::floor(sheet.height() - m.top() - m.bottom())));
        layOut(source);
        keepHeadingsWithText();
    }

    // The pages up to the last one with text: the empty paragraph after the
    // text's closing line break, or blank lines, may spill onto a page of
    // their own, which would print as a header alone.
    int count() const
    {
        int last = 0;
        forEachLine([&](const QTextBlock &block, const QTextLine &line, double, double, int page) {
            if (!block.text().mid(line.textStart(), line.textLength()).trimmed().isEmpty())
                last = std::max(last, page);
        });
        return last + 1;
    }

    void print(int pageIndex, PageCanvas &printer) const
    {
        forEachLine([&](const QTextBlock &block, const QTextLine &line, double left, double top, int page) {
            if (page == pageIndex)
                printLine(block, line, left, top + line.ascent() - pageIndex * m_area.height(), printer);
        });
    }

private:
    int pageOf(double top) const { return int(std::floor(top / m_area.height() + 1e-9)); }

    void layOut(const QTextDocument &source)
    {
        m_doc.reset(source.clone());
        m_doc->documentLayout()->setPaintDevice(&m_device);
        m_doc->setDocumentMargin(0);
        m_doc->setPageSize(m_area);
    }

    // A heading whose text's first lines fall on the next page moves there
    // too, one heading at a time from the top. The text is laid out afresh
    // after each move: the layout's own update after a change of format
    // leaves the pages below where they were.
    void keepHeadingsWithText()
    {
        for (QTextBlock heading = headingAtFoot(); heading.isValid(); heading = headingAtFoot()) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(heading).mergeBlockFormat(format);
            const std::unique_ptr<QTextDocument> marked = std::move(m_doc);
            layOut(*marked);
        }
    }

    // The first heading that ends a page without the first lines of its
    // text; a heading at the top of its page has all the room there is.
    QTextBlock headingAtFoot() const
    {
        const QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
        for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
            // One moved already starts a page (and is never taken twice).
            const bool moved = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (!RTFPrint::IsHeading(block) || moved)
                continue;
            const QTextBlock text = block.next();
            const QTextLayout *own = block.layout();
            const QTextLayout *next = text.layout();
            if (!own || !next || own->lineCount() == 0 || next->lineCount() == 0)
                continue;
            const double blockTop = layout->blockBoundingRect(block).top();
            const double top = blockTop + own->lineAt(0).y();
            const double last = blockTop + own->lineAt(own->lineCount() - 1).y();
            const int kept = std::min(RTFPrint::LinesKeptWithHeading, next->lineCount());
            const double textTop = layout->blockBoundingRect(text).top() + next->lineAt(kept - 1).y();
            const bool atPageTop = top - pageOf(top) * m_area.height() < 1;
            if (pageOf(textTop) > pageOf(last) && !atPageTop)
                return block;
        }
        return {};
    }

    // Every laid-out line with its block's left edge, its top in the whole
    // text and the page it falls on.
    template <class Visit>
    void forEachLine(Visit visit) const
    {
        const QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
        for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *lines = block.layout();
            if (!lines)
                continue;
            const QRectF blockBox = layout->blockBoundingRect(block);
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const double top = blockBox.top() + line.y();
                visit(block, line, blockBox.left(), top, pageOf(top));
            }
        }
    }

    // Each run of one format in the line, at its own place on the baseline.
    void printLine(const QTextBlock &block, const QTextLine &line, double left, double baseline,
                   PageCanvas &printer) const
    {
        const QString text = block.text();
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position() - block.position(), lineStart);
            const int to = std::min(fragment.position() - block.position() + fragment.length(), lineEnd);
            if (from >= to)
                continue;
            QString piece = text.mid(from, to - from);
            piece.replace(QChar::LineSeparator, QLatin1Char(' '));
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            if (piece.isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = format.font().resolve(m_doc->defaultFont());
            const QFontMetricsF metrics(font, &m_device);
            const QPointF at(left + line.cursorToX(from), baseline - metrics.ascent());
            const QMarginsF &m = RTFPrint::PageMargins;
            printer.setFont(font);
            printer.setTextColor(format.foreground().style() == Qt::NoBrush ? QColor(Qt::black)
                                                                            : format.foreground().color());
            printer.drawTextAt(QPointF(m.left() + at.x(), m.top() + at.y()) * m_units, piece);
        }
    }

    QImage m_device;
    double m_units; // printer units to the twip
    QSizeF m_area;  // the text's area on a page, in twips
    std::unique_ptr<QTextDocument> m_doc;
};

QString personName(const std::shared_ptr<clsPlanets> &chart)
{
    return chart ? chart->clsPerson().Name() : QString();
}

// The names of the header: the person's, or the boy's and the girl's.
std::pair<QString, QString> headerNames()
{
    const auto &engine = Globals::CurrentMuhurtha;
    if (engine && IsMarriageCategory(engine->MuhuCategory()))
        return {personName(Globals::BoyPlanets), personName(Globals::GirlPlanets)};
    return {personName(Globals::PersonPlanets), QString()};
}

const QString HeaderJoiner = QStringLiteral(" & ");

} // namespace

QString PageHeaderName()
{
    const auto [first, second] = headerNames();
    return NameLine::Join(first, second, HeaderJoiner);
}

QString PageHeaderName(const PageCanvas &canvas, double width)
{
    const auto [first, second] = headerNames();
    return NameLine::Fit(first, second, HeaderJoiner, width,
                         [&canvas](const QString &text) { return canvas.textWidth(text); });
}

namespace {

QFont withFamily(QFont font, const QString &family, double points, bool bold)
{
    font.setFamily(family);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

namespace {

QFont firstFont(const QTextBlock &block)
{
    QTextCursor at(block);
    at.setPosition(block.position() + 1);
    return at.charFormat().font();
}

} // namespace

bool RTFPrint::IsHeading(const QTextBlock &block)
{
    const QTextBlock next = block.next();
    return block.isValid() && !block.text().trimmed().isEmpty() && next.isValid() &&
           !next.text().trimmed().isEmpty() && firstFont(block) != firstFont(next);
}

int RTFPrint::PageCount(const QTextDocument &text, const PageCanvas &printer)
{
    return TextPages(text, printer).count();
}

void PrintRTF(const QTextEdit *text, PageCanvas &printer)
{
    if (!text)
        return;
    const TextPages pages(*text->document(), printer);
    for (int page = 0; page < pages.count(); ++page) {
        PrintPageHeader(printer);
        pages.print(page, printer);
        printer.newPage();
    }
}

// Drawn in the printer's current drawing colour: the header sets none. The
// name is set in the regular weight, so every page's header looks alike.
void PrintPageHeader(PageCanvas &printer)
{
    printer.setPenWidth(8);
    printer.drawLine({480, 1600}, {5040, 1600});
    printer.drawLine({6360, 1600}, {10920, 1600});
    printer.setTextColor(printer.penColor());
    printer.setFont(withFamily(printer.font(), QStringLiteral("Arial"), 11, false));
    // The name keeps to the left rule's length, clear of the logo.
    printer.drawTextAt({480, 1280}, PageHeaderName(printer, 5040 - 480));
    if (Globals::PageNo == 0)
        Globals::PageNo = 1;
    printer.drawEllipse(QRectF(5708 - 607.5, 1488 - 607.5, 1215, 1215));
    printer.setFont(withFamily(printer.font(), QStringLiteral("Zorvik Astro"), 36, false));
    printer.drawTextAt({5308, 1000}, CoverLayout::LogoGlyph());
    printer.setFont(withFamily(printer.font(), QStringLiteral("Arial"), 10, true));
    printer.drawTextAt({10500, 1280}, QString::number(Globals::PageNo));
    printer.setFont(withFamily(printer.font(), Globals::ReportFonts.NormFont, Globals::ReportFonts.NormalSize, true));
    ++Globals::PageNo;
}
