/*
 * Draws a small model of a report page so that the page designer can show each colour where a
 * report uses it. The constructor places fixed sample labels at set rectangles and starts from a
 * default PageColors; setColors stores the colours, tints each label's text through its palette
 * and repaints. paintEvent draws the rest from the stored colours: the two top lines, both logo
 * shapes, the table with its head and sample rows. The shape functions serve both the labels and
 * the painter, so the logo and table-head texts sit on the shapes drawn under them.
 */
#include "settings/DemoPage.h"

#include "platform/gui/OleColor.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int PageWidth = 300;
constexpr int PageHeight = 380;

QLabel *sample(QWidget *page, const char *name, const QString &text, QRect where, int pointSize, bool bold,
               Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, page);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    l->setAlignment(align);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void setTextColour(QLabel *label, std::uint32_t colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, OleColor::toColor(colour));
    label->setPalette(p);
}

} // namespace

DemoPage::DemoPage(QWidget *parent) : QWidget(parent)
{
    setFixedSize(PageWidth, PageHeight);
    const QRect top = topLogoShape();
    lblTopLogo = sample(this, "lblTopLogo", QStringLiteral("Velantor"), top, 10, true, Qt::AlignCenter);
    // The name fills the row right of the top logo: the logo's right edge is x 121, so the label
    // starts at 131 and is 300 - 121 - 20 = 159 wide, ending at 289 and leaving a 10-pixel margin.
    lblPersonName = sample(this, "lblPersonName", QStringLiteral("Person's Name"),
                           QRect(top.right() + 10, top.top(), PageWidth - top.right() - 20, top.height()), 9,
                           true, Qt::AlignRight | Qt::AlignVCenter);
    lblFrontLogo = sample(this, "lblFrontLogo", QStringLiteral("Muhurtha"), frontLogoShape(), 13, true,
                          Qt::AlignCenter);
    lblHeading = sample(this, "lblHeading", QStringLiteral("Heading"), QRect(16, 146, 268, 22), 12, true);
    lblSubhead[0] = sample(this, "lblSubhead", QStringLiteral("Subheading"), QRect(16, 170, 268, 18), 10, true);
    lblNormText = sample(this, "lblNormText", QStringLiteral("Normal text of the report, as it runs on a page."),
                         QRect(16, 190, 268, 34), 8, false, Qt::AlignLeft | Qt::AlignTop);
    lblNormText->setWordWrap(true);
    // The table head's text is indented 6 pixels inside the head rectangle that paintEvent fills.
    lblSubhead[1] = sample(this, "lblSubhead1", QStringLiteral("Table Head"), tableHeadShape().adjusted(6, 0, 0, 0),
                           9, true);
    lblCompName = sample(this, "lblCompName", QStringLiteral("Company Name"), QRect(16, 322, 268, 20), 10, true,
                         Qt::AlignCenter);
    lblCompAddress = sample(this, "lblCompAddress", QStringLiteral("Company Address"), QRect(16, 342, 268, 18), 8,
                            false, Qt::AlignCenter);
    setColors(PageColors{});
}

QRect DemoPage::topLogoShape() { return QRect(12, 20, 110, 30); }
QRect DemoPage::frontLogoShape() { return QRect(70, 62, 160, 72); }
QRect DemoPage::tableShape() { return QRect(16, 232, 268, 80); }
QRect DemoPage::tableHeadShape() { return QRect(16, 232, 268, 22); }

void DemoPage::setColors(const PageColors &c)
{
    m_colors = c;
    setTextColour(lblPersonName, c.PerNameCol);
    setTextColour(lblTopLogo, c.TopLogoCol);
    setTextColour(lblFrontLogo, c.FrontLogoCol);
    setTextColour(lblHeading, c.HeadingCol);
    setTextColour(lblSubhead[0], c.SubHeadCol);
    setTextColour(lblNormText, c.NormTextCol);
    setTextColour(lblSubhead[1], c.TableHeadText);
    setTextColour(lblCompName, c.CompanyNameCol);
    setTextColour(lblCompAddress, c.CompanyAddressCol);
    update();
}

void DemoPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const PageColors &c = m_colors;
    p.setPen(QPen(OleColor::toColor(c.TopLineCol), 2));
    p.drawLine(8, 8, width() - 8, 8);
    p.drawLine(8, 13, width() - 8, 13);

    // The circle-border pen outlines both logo shapes, and each shape is filled with its own back
    // colour.
    p.setPen(QPen(OleColor::toColor(c.CircleBorderCol), 2));
    p.setBrush(OleColor::toColor(c.TopLogoBackCol));
    p.drawRoundedRect(topLogoShape(), 14, 14);
    p.setBrush(OleColor::toColor(c.FrontLogoBackCol));
    p.drawEllipse(frontLogoShape());

    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(OleColor::toColor(c.TableBackCol));
    p.drawRect(tableShape());
    p.setBrush(OleColor::toColor(c.TableHeadCol));
    p.drawRect(tableHeadShape());
    // Rows of the table, as lines of sample text.
    p.setPen(OleColor::toColor(c.NormTextCol));
    const QRect t = tableShape();
    // Rows start 12 pixels under the head's bottom (253, so y 265) and step 14 while y stays below
    // 311 - 4 = 307: y 265, 279 and 293. Each line is shortened by (y % 3) * 20, so 20, 0 and 40
    // pixels, to look like ragged text.
    for (int y = tableHeadShape().bottom() + 12; y < t.bottom() - 4; y += 14)
        p.drawLine(t.left() + 8, y, t.right() - 8 - (y % 3) * 20, y);
}
