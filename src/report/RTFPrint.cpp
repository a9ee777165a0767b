#include "report/RTFPrint.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/gui/PageCanvas.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/clsPerson.h"
#include "report/CoverLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <memory>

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
        m_doc.reset(source.clone());
        m_doc->documentLayout()->setPaintDevice(&m_device);
        m_doc->setDocumentMargin(0);
        m_doc->setPageSize(m_area);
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
                visit(block, line, blockBox.left(), top, int(std::floor(top / m_area.height() + 1e-9)));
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

} // namespace

QString PageHeaderName()
{
    const auto &engine = Globals::CurrentMuhurtha;
    if (engine && IsMarriageCategory(engine->MuhuCategory()))
        return personName(Globals::BoyPlanets) + QStringLiteral(" & ") + personName(Globals::GirlPlanets);
    return personName(Globals::PersonPlanets);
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
    printer.drawTextAt({480, 1280}, PageHeaderName());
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
