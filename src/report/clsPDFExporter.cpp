#include "report/clsPDFExporter.h"

#include "controls/Kundali.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/PdfCanvas.h"
#include "report/CoverLayout.h"
#include "report/HTML.h"
#include "report/PageModel.h"
#include "report/RTFPrint.h"
#include "report/frmMuhuCover.h"
#include "report/frmMuhuTxt.h"
#include "report/mdiMother.h"
#include "report/modNavigate.h"
#include "startup/SessionReset.h"
#include "startup/frmStatus.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char *const DocumentTitle = "Velantor Muhurtha Report";
const char *const Author = "Brennhold";
const char *const Keywords = "Velantor;Muhurtha;Panchanga;Vedic Astrology;Brennhold";

QString xmlText(const char *text)
{
    return QString::fromLatin1(text).toHtmlEscaped();
}

// Title, author and keywords as XMP: the PDF writer's own document
// information holds only the title and the creator.
QByteArray documentXmp()
{
    const QString xmp =
        QStringLiteral("<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                       "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
                       "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
                       "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
                       "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                       "<pdf:Keywords>%3</pdf:Keywords>\n"
                       "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
                       "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(xmlText(DocumentTitle), xmlText(Author), xmlText(Keywords), xmlText(Keys::AppTitle));
    return xmp.toUtf8();
}

double whole(double v)
{
    return double(Num::roundHalfEven(v));
}

double units(double twips)
{
    return twips / clsPDFExporter::TwipsPerUnit;
}

// The fonts of the old report designs are not on this system; Arial is.
QString pdfFamily(const QString &family)
{
    return family == QLatin1String("MS Sans Serif") ? QStringLiteral("Arial") : family;
}

QFont pdfFont(const QFont &from)
{
    QFont font;
    font.setFamily(pdfFamily(from.family()));
    font.setBold(from.bold());
    font.setItalic(from.italic());
    const double points = from.pointSizeF() > 0 ? from.pointSizeF() : 0;
    if (points > 0)
        font.setPointSize(qMax(1, int(whole(points))));
    font.setStrikeOut(from.strikeOut());
    font.setUnderline(from.underline());
    return font;
}

int alignmentFlags(int alignment)
{
    switch (alignment) {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return -1;
    }
}

// The format a line of the text is written in: that of its first
// character, or of its paragraph when it is empty.
QTextCharFormat lineFormat(const QTextBlock &block)
{
    if (block.text().isEmpty())
        return block.charFormat();
    QTextCursor at(block);
    at.setPosition(block.position() + 1);
    return at.charFormat();
}

// The height of one line in `font` in the canvas's units, as the PDF
// writer's 1200 dots to the inch measure it.
double lineHeight(const QFont &font, double unitsPerInch)
{
    constexpr double Dpi = 1200;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    return QFontMetricsF(font, &device).height() * unitsPerInch / Dpi;
}

std::unique_ptr<PageCanvas> makePdf(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    auto pdf = std::make_unique<PdfCanvas>(fileName, QString::fromLatin1(DocumentTitle),
                                           QString::fromLatin1(Keys::AppTitle), documentXmp());
    if (!pdf->isOpen())
        throw VelantorError(clsPDFExporter::FailureText(fileName, pdf->error()));
    return pdf;
}

} // namespace

clsPDFExporter::clsPDFExporter(CanvasMaker maker) : m_maker(maker ? std::move(maker) : CanvasMaker(makePdf)) {}

clsPDFExporter::~clsPDFExporter()
{
    delete m_status;
}

QString clsPDFExporter::FailureText(const QString &file, const FileError &why)
{
    if (why.readOnly())
        return QStringLiteral("Could not write to file. File could be open or set to 'Read Only' attribute.\n\n%1: %2")
            .arg(QDir::toNativeSeparators(file), why.reason());
    return SafeFile::writeFailureText(file, why);
}

bool clsPDFExporter::StartExport()
{
    m_canvas.reset();
    m_error = FileError();
    // An error of the maker goes to the caller's guard, which tells it.
    m_canvas = m_maker(m_fileName);
    if (!m_canvas) {
        if (m_fileName.isEmpty())
            m_error = FileError::saying(QStringLiteral("no file name was given"));
        return false;
    }
    Globals::PageNo = 0;
    return true;
}

bool clsPDFExporter::FinishFile()
{
    if (!m_canvas)
        return false;
    bool written = true;
    if (auto *pdf = dynamic_cast<PdfCanvas *>(m_canvas.get())) {
        written = pdf->finish();
        m_error = pdf->error();
    } else if (auto *painter = dynamic_cast<PainterCanvas *>(m_canvas.get())) {
        written = painter->finish();
    }
    m_canvas.reset();
    return written;
}

void clsPDFExporter::NewTopic()
{
    if (m_canvas)
        m_canvas->newPage();
    QApplication::processEvents();
}

// ---- page forms ---------------------------------------------------------

void clsPDFExporter::PrintForm(QWidget &page)
{
    if (auto *cover = qobject_cast<frmMuhuCover *>(&page))
        PrintForm(cover->page(), cover->kunMuhu);
    else if (auto *text = qobject_cast<frmMuhuTxt *>(&page))
        PrintTextControl(*text->rtfText);
}

void clsPDFExporter::PrintForm(const PageModel &page, Kundali *chart)
{
    if (!m_canvas)
        return;
    // Lines 0.2 mm wide: a pen of 5 dots at 600 dpi.
    m_canvas->setPenWidth(5);
    for (const PageElement &e : page.elements()) {
        switch (e.kind) {
        case PageElement::Kind::Label: PrintLabel(page, e); break;
        case PageElement::Kind::Line: PrintLine(page, e); break;
        case PageElement::Kind::Rectangle:
        case PageElement::Kind::Circle: PrintShape(page, e); break;
        case PageElement::Kind::Chart:
            if (chart) {
                const QRectF box = page.pageBox(e);
                chart->DrawPDFKundli(units(box.left()), units(box.top()), *m_canvas);
            }
            break;
        case PageElement::Kind::Frame: break;
        }
    }
}

void clsPDFExporter::PrintLabel(const PageModel &page, const PageElement &label)
{
    if (!m_canvas)
        return;
    m_canvas->setFont(pdfFont(label.font));
    m_canvas->setTextColor(OleColor::toColor(label.colour));
    const QRectF twips = page.pageBox(label);
    const QRectF box(QPointF(whole(units(twips.left())), whole(units(twips.top()))),
                     QPointF(whole(units(twips.right())), whole(units(twips.bottom()))));
    const int flags = alignmentFlags(label.alignment);
    if (!page.isShown(label) || flags < 0)
        return;
    m_canvas->drawText(box, flags | Qt::AlignTop | Qt::TextWordWrap, label.text);
}

// Lines are drawn whether shown or not, as the page design has them.
void clsPDFExporter::PrintLine(const PageModel &page, const PageElement &line)
{
    m_canvas->setPenColor(OleColor::toColor(line.colour));
    const QLineF l = page.pageLine(line);
    m_canvas->drawLine(QPointF(whole(units(l.x1())), whole(units(l.y1()))),
                       QPointF(whole(units(l.x2())), whole(units(l.y2()))));
}

void clsPDFExporter::PrintShape(const PageModel &page, const PageElement &shape)
{
    if (shape.kind == PageElement::Kind::Rectangle)
        PrintRectangle(page, shape);
    else if (shape.kind == PageElement::Kind::Circle)
        PrintCircle(shape);
}

void clsPDFExporter::PrintRectangle(const PageModel &page, const PageElement &shape)
{
    m_canvas->setPenColor(OleColor::toColor(shape.colour));
    const QRectF b = page.pageBox(shape);
    m_canvas->drawRect(QRectF(QPointF(whole(units(b.left())), whole(units(b.top()))),
                              QPointF(whole(units(b.right())), whole(units(b.bottom())))));
}

// The circle of a shape box: a square of the box's height, its left edge a
// quarter of the width in, as the page design places it.
void clsPDFExporter::PrintCircle(const PageElement &shape)
{
    m_canvas->setPenColor(OleColor::toColor(shape.colour));
    const QRectF &b = shape.box;
    const double left = whole(units(b.left()) + units(b.width()) / 4);
    const double top = whole(units(b.top()));
    const double side = units(b.height());
    m_canvas->drawEllipse(QRectF(QPointF(left, top), QPointF(whole(left + side), whole(top + side))));
}

// ---- text pages ---------------------------------------------------------

// Each line of the text is written in the format of its own first character
// (an empty line in the format of its paragraph).
void clsPDFExporter::PrintTextControl(QTextEdit &text)
{
    if (!m_canvas)
        return;
    m_textY = TextTop;
    PrintPageFrame();
    QTextDocument *doc = text.document();
    const QFont base = doc->defaultFont();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        // The text ends with a line break: the empty paragraph after it is no line.
        if (!block.next().isValid() && line.isEmpty())
            break;
        if (RTFPrint::IsHeading(block))
            KeepHeadingWithText(block, base);
        const QTextCharFormat format = lineFormat(block);
        QFont font = pdfFont(format.font().resolve(base));
        m_canvas->setFont(font);
        m_canvas->setTextColor(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                                : QColor(Qt::black));
        if (line.isEmpty())
            line = QStringLiteral("\r\n");
        PrintTextLine(line);
    }
}

// A heading that would stand at the foot of a page with the first lines of
// its text on the next one starts the next page itself. The lines are
// counted and measured a little generously: a page ended early costs
// only room.
void clsPDFExporter::KeepHeadingWithText(const QTextBlock &heading, const QFont &base)
{
    if (m_textY <= TextTop)
        return;
    const QFont kept = m_canvas->font();
    const auto measure = [&](const QTextBlock &block, int *lines) {
        const QFont font = pdfFont(lineFormat(block).font().resolve(base));
        m_canvas->setFont(font);
        *lines = std::max(1, int(std::ceil(m_canvas->textWidth(block.text()) / (0.9 * LineFill))));
        return 1.05 * lineHeight(font, m_canvas->unitsPerInch());
    };
    int headingLines = 0;
    int textLines = 0;
    const double headingHeight = measure(heading, &headingLines);
    const double textHeight = measure(heading.next(), &textLines);
    m_canvas->setFont(kept);
    const int keptLines = std::min(RTFPrint::LinesKeptWithHeading, textLines);
    // A line is written on a page while its top is above the text's bottom.
    const double lastTop = m_textY + headingLines * headingHeight + (keptLines - 1) * textHeight;
    if (lastTop > TextBottom)
        NewTextPage();
}

// Fills lines word by word up to LineFill wide. A word wider than a line on
// its own is broken over as many lines as it takes; its last piece begins
// the next line.
void clsPDFExporter::PrintTextLine(const QString &line)
{
    const QString crlf = QStringLiteral("\r\n");
    const QStringList words = line.split(QLatin1Char(' '));
    QString acc;
    for (qsizetype i = 0; i < words.size();) {
        const QString &word = words[i];
        bool placed = true;
        if (m_canvas->textWidth(acc + word) < LineFill) {
            acc += word + QLatin1Char(' ');
        } else if (acc.trimmed().isEmpty()) {
            acc = WriteLongWord(word) + QLatin1Char(' ');
        } else {
            WriteTextLine(acc);
            acc.clear();
            placed = false;
        }
        if (placed && word == crlf)
            acc = QStringLiteral("\n");
        if (placed)
            ++i;
    }
    WriteTextLine(acc);
}

// Writes the leading pieces of a word too wide for a line, each as wide as a
// line takes (broken between characters, never inside one), and gives back
// the last piece.
QString clsPDFExporter::WriteLongWord(const QString &word)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    std::vector<qsizetype> ends; // where a piece may end
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        ends.push_back(at);
    qsizetype start = 0;
    auto first = ends.begin();
    while (first != ends.end()) {
        // The longest piece from `start` that fits; at least one character.
        auto fits = std::partition_point(first + 1, ends.end(), [&](qsizetype end) {
            return m_canvas->textWidth(word.mid(start, end - start)) < LineFill;
        });
        const qsizetype end = *(fits - 1);
        if (fits == ends.end())
            return word.mid(start);
        WriteTextLine(word.mid(start, end - start));
        start = end;
        first = fits;
    }
    return word.mid(start);
}

// One line at the text position, which moves down by the line's height. An
// empty line is written as a blank so that it still takes a line. A full
// page is followed by a new one only when there is text for it, so no page
// holds its frame alone; a blank line at the break is not carried over.
void clsPDFExporter::WriteTextLine(const QString &text)
{
    QString t = text.trimmed();
    if (m_textY > TextBottom) {
        if (t.isEmpty())
            return;
        NewTextPage();
    }
    if (t.isEmpty())
        t = QStringLiteral(" ");
    const QRectF box(QPointF(TextLeft, m_textY), QPointF(TextRight, m_textY));
    m_textY += m_canvas->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, t);
}

void clsPDFExporter::NewTextPage()
{
    m_canvas->newPage();
    ++Globals::PageNo;
    PrintPageFrame();
    m_textY = TextTop;
    QApplication::processEvents();
}

// The head of a text page: the names at the left, as on a printed page, two
// rules either side of the ringed logo, and the page number at the right.
// Drawn in the pen colour in force.
void clsPDFExporter::PrintPageFrame()
{
    PageCanvas &c = *m_canvas;
    c.drawLine({85, 282}, {889, 282});
    c.drawLine({1122, 282}, {1926, 282});
    const QFont kept = c.font();
    if (Globals::PageNo == 0)
        Globals::PageNo = 1;
    QFont name(QStringLiteral("Arial"));
    name.setPointSize(11);
    name.setBold(false);
    c.setFont(name);
    // The name keeps to the left rule's length, clear of the logo.
    c.drawTextAt({85, 226}, PageHeaderName(c, 889 - 85));
    c.drawEllipse(QRectF(QPointF(899, 168), QPointF(1114, 382)));
    QFont logo(QStringLiteral("Zorvik Astro"));
    logo.setPointSize(36);
    logo.setBold(false);
    c.setFont(logo);
    c.drawTextAt({936, 194}, CoverLayout::LogoGlyph());
    QFont number(QStringLiteral("Arial"));
    number.setPointSize(10);
    number.setBold(true);
    c.setFont(number);
    c.drawTextAt({1852, 226}, QString::number(Globals::PageNo));
    c.setFont(kept);
}

// ---- the whole report ---------------------------------------------------

void clsPDFExporter::ShowProgress(int value)
{
    if (m_status && m_status->Proggy->value() < 100 && value <= 100)
        m_status->setValue(value);
}

bool clsPDFExporter::ExportHoroscope()
{
    delete m_status;
    m_status = new frmStatus;
    m_status->PDFStatus();
    m_status->show();
    m_status->raise();
    QApplication::processEvents();

    // A print run that failed earlier leaves CancelOutput set; it must not
    // leave this document empty.
    Globals::CancelOutput = false;
    SetPdfPageWriter([this](QWidget *page) {
        if (page)
            PrintForm(*page);
    });
    // Also when a page fails half-way: the writer and the progress window go.
    struct RunEnd {
        clsPDFExporter *exporter;
        ~RunEnd()
        {
            SetPdfPageWriter(nullptr);
            delete exporter->m_status;
            exporter->m_status = nullptr;
        }
    } runEnd{this};
    if (mdiMother *w = mdiMother::Loaded()) {
        const int n = w->cmbTopic->count();
        for (int i = 0; i < n; ++i) {
            ++Globals::PageNo;
            w->SetTopicIndex(i);
            OutputTopicPage(w->ActiveChild(), OutputMode::PDF);
            ShowProgress(int(whole(100.0 / n * i)));
            if (i != n - 1)
                NewTopic();
            else
                QApplication::processEvents();
        }
    }

    UnloadResultForms();
    delete m_status;
    m_status = nullptr;
    // Through the combo, so that the topic views name the cover shown.
    if (mdiMother *w = mdiMother::Loaded(); w && w->cmbTopic->count() > 0)
        w->SetTopicIndex(0);
    else
        ShowTopic(0);
    return true;
}

clsPDFExporter &PDFExporter()
{
    if (!Globals::PDFExporter)
        Globals::PDFExporter = std::make_shared<clsPDFExporter>();
    return *Globals::PDFExporter;
}
