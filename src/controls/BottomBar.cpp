/*
 * Shows a row of page items on a strip that slides sideways between two arrow buttons, and keeps
 * one item selected and highlighted. Items live in an index-keyed map of picture and caption
 * labels. Item 0 is created once and is only ever hidden, never destroyed, and every added item
 * copies its look. ArrangeItems works out each item's position in twips, and placeStrip moves the
 * strip behind the buttons. Mouse input reaches the items through the event filter, and
 * ReadProperties and WriteProperties move the settings through a PropertyBag, where each key has
 * its own default.
 */
#include "controls/BottomBar.h"

#include "platform/Messages.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/PropertyBag.h"
#include "platform/gui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

// Design sizes of the bar's elements, in twips.
constexpr double ButtonWidth = 255;
constexpr double PictureSize = 480;
constexpr double CaptionWidth = 870;
constexpr double CaptionHeight = 195;
// The strip's starting left edge, which is also the value m_stripLeft starts with in the header.
constexpr double DesignStripLeft = 240;

const QString DefaultCaption = QStringLiteral("The Item");

// Every twip size in this file goes through here to become widget pixels.
int px(double twips) { return Twips::toPixels(twips); }

// The default item picture: a small page with a folded corner.
QPixmap makeTemplatePicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF page({{6, 2}, {20, 2}, {26, 8}, {26, 30}, {6, 30}});
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF({{20, 2}, {20, 8}, {26, 8}}));
    p.setPen(QPen(QColor(70, 110, 180), 1.5));
    // Draws four text lines on the page, at y 13, 17, 21 and 25.
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(10, y), QPointF(22, y));
    return pm;
}

} // namespace

BottomBar::BottomBar(QWidget *parent)
    : QFrame(parent)
{
    // The template must exist before createElements, which gives it to the first item.
    m_template = makeTemplatePicture();
    createElements();
    // Comes after createElements because HighlightItem works on items already in the map.
    SetSelectedItem(0);
    InitProperties();
}

void BottomBar::createElements()
{
    picBack = new QFrame(this);
    picBack->setAutoFillBackground(true);
    m_stripLeft = DesignStripLeft;

    QFont arrowFont(QStringLiteral("Arial"));
    arrowFont.setPointSizeF(8.25);
    arrowFont.setBold(true);
    // The arrows step by 400 twips on each click, and they also scroll continuously while held,
    // through timScroll.
    cmdLastPage = new QPushButton(QStringLiteral("<"), this);
    cmdNextPage = new QPushButton(QStringLiteral(">"), this);
    for (QPushButton *b : {cmdLastPage, cmdNextPage}) {
        b->setFont(arrowFont);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Pressing starts the 10 ms timer, and the held flag tells onScrollTick which way to move.
    connect(cmdLastPage, &QPushButton::pressed, this, [this] {
        timScroll->start();
        m_backHeld = true;
    });
    connect(cmdLastPage, &QPushButton::released, this, [this] {
        timScroll->stop();
        m_backHeld = false;
    });
    // clicked follows the release, so one more 400-twip step is added to whatever the timer
    // already scrolled. Going back moves the strip's left edge right.
    connect(cmdLastPage, &QPushButton::clicked, this, [this] {
        if (backPossible())
            SetStripLeft(m_stripLeft + 400);
    });
    connect(cmdNextPage, &QPushButton::pressed, this, [this] {
        timScroll->start();
        m_forwardHeld = true;
    });
    connect(cmdNextPage, &QPushButton::released, this, [this] {
        timScroll->stop();
        m_forwardHeld = false;
    });
    connect(cmdNextPage, &QPushButton::clicked, this, [this] {
        if (forwardPossible())
            SetStripLeft(m_stripLeft - 400);
    });

    // The lambdas above only reach timScroll when a button is pressed, which is after this line
    // has run.
    timScroll = new QTimer(this);
    timScroll->setInterval(10);
    connect(timScroll, &QTimer::timeout, this, &BottomBar::onScrollTick);

    // Builds item 0, the one item that always stays in the map, with the template picture and the
    // default caption.
    Item &first = createItem(0);
    first.img->setPixmap(m_template);
    setCaption(first, DefaultCaption);
    first.textColor = m_labelDefColor;
    applyCaptionColors(first);
    showItem(first, true);
    applyFrame();
    applyBackground();
    ArrangeItems();
}

// Both labels are children of picBack, so they scroll with it. The bar filters their events to see
// clicks. They stay hidden until showItem is called.
BottomBar::Item &BottomBar::createItem(int index)
{
    Item item;
    item.img = new QLabel(picBack);
    item.img->setFixedSize(px(PictureSize), px(PictureSize));
    item.img->setAlignment(Qt::AlignCenter);
    item.caption = new QLabel(picBack);
    item.caption->setFixedSize(px(CaptionWidth), px(CaptionHeight));
    item.caption->setAlignment(Qt::AlignCenter);
    item.caption->setAutoFillBackground(false);
    item.img->installEventFilter(this);
    item.caption->installEventFilter(this);
    item.img->hide();
    item.caption->hide();
    // Assigning replaces any entry already at this index. The reference stays valid because
    // std::map never moves its elements.
    return m_items[index] = item;
}

// Widgets of a removed item go later: a host may remove items from inside
// the click handler of one of them.
void BottomBar::destroyItem(int index)
{
    // Assumes the index exists. Both callers check for it or take the key from the map.
    auto it = m_items.find(index);
    it->second.img->hide();
    it->second.caption->hide();
    it->second.img->removeEventFilter(this);
    it->second.caption->removeEventFilter(this);
    it->second.img->deleteLater();
    it->second.caption->deleteLater();
    m_items.erase(it);
}

void BottomBar::showItem(Item &item, bool shown)
{
    item.shown = shown;
    item.img->setVisible(shown);
    item.caption->setVisible(shown);
}

void BottomBar::applyCaptionColors(Item &item)
{
    QPalette pal = item.caption->palette();
    pal.setColor(QPalette::WindowText, OleColor::toColor(item.textColor));
    pal.setColor(QPalette::Window, OleColor::toColor(item.backColor));
    item.caption->setPalette(pal);
    item.caption->setAutoFillBackground(item.opaque);
}

// Items are numbered without gaps; after a removal in the middle the next
// item takes the first number above the highest, so no item is overwritten.
int BottomBar::nextNewIndex() const
{
    // With items {0,1,2}, removing 1 leaves {0,2}. The count is 2 and item 2 exists, so the next
    // number is 2+1 = 3.
    int n = LoadedCount();
    return ItemExists(n) ? m_items.rbegin()->first + 1 : n;
}

void BottomBar::AddItem(const QString &Caption)
{
    int n = nextNewIndex();
    // at(0) never fails, because item 0 is never erased.
    const Item &model = m_items.at(0);
    const QPixmap picture = model.img->pixmap();
    const QFont font = model.caption->font();
    const std::uint32_t text = model.textColor;
    const std::uint32_t back = model.backColor;
    // Tells apart a cursor that was set on item 0 and the inherited default, so only a set cursor
    // gets copied.
    const bool hasCursor = model.img->testAttribute(Qt::WA_SetCursor);
    const QCursor cursor = model.img->cursor();

    Item &item = createItem(n);
    item.img->setPixmap(picture);
    item.caption->setFont(font);
    item.textColor = text;
    item.backColor = back;
    // A new item starts unhighlighted, even when item 0 is the highlighted one.
    item.opaque = false;
    applyCaptionColors(item);
    if (hasCursor) {
        item.img->setCursor(cursor);
        item.caption->setCursor(cursor);
    }
    setCaption(item, Caption);
    showItem(item, true);
    ArrangeItems();
}

bool BottomBar::RemoveItem(int Index)
{
    if (!ItemExists(Index))
        return false;
    // Item 0 is hidden but stays loaded, so LoadedCount still counts it.
    if (Index == 0)
        showItem(m_items.at(0), false);
    else
        destroyItem(Index);
    return true;
}

void BottomBar::Clear()
{
    // The keys are collected first, because destroyItem erases map entries and would break a loop
    // over the map.
    std::vector<int> above;
    for (const auto &kv : m_items) {
        if (kv.first > 0)
            above.push_back(kv.first);
    }
    for (int i : above)
        destroyItem(i);
    // With n 0, this hides item 0.
    SetItemCount(0);
    m_selected = 0;
}

QString BottomBar::ToolTipText() const { return picBack->toolTip(); }

void BottomBar::SetToolTipText(const QString &text)
{
    picBack->setToolTip(text);
    emit PropertyChanged(QStringLiteral("ToolTipText"));
}

void BottomBar::SetBackColor(std::uint32_t color)
{
    m_backColor = color;
    applyBackground();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void BottomBar::applyBackground()
{
    const QColor c = OleColor::toColor(m_backColor);
    // The bar and the strip get the same window colour. The strip fills its own background, so the
    // strip keeps the colour even when style 0 leaves the bar transparent.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(picBack)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
    }
    // Style 1 paints the bar's own surface; 0 leaves it transparent.
    setAutoFillBackground(m_style != 0);
}

// Appearance 1 is a sunken three-dimensional border, 0 a flat surface.
void BottomBar::applyFrame()
{
    if (m_appearance != 0) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

QVariant BottomBar::About()
{
    Messages::show(QStringLiteral("Velantor page bar\n\nShows the pages of a result as a row of "
                                  "items; click an item to open its page."),
                   QStringLiteral("About BottomBar"), Messages::Buttons::Ok, Messages::Icon::Information);
    return QVariant();
}

// Values outside 0 to 32767 are ignored, with no signal. m_itemCount keeps n as given, even though
// n 0 still leaves item 0 loaded, just hidden.
void BottomBar::SetItemCount(int n)
{
    if (n < 0 || n > 32767)
        return;
    m_itemCount = n;
    if (n == 1)
        showItem(m_items.at(0), true);
    // Growing shows item 0 and adds default items until the map holds n items.
    if (n > LoadedCount()) {
        showItem(m_items.at(0), true);
        while (LoadedCount() < n)
            AddItem(DefaultCaption);
    } else if (n < LoadedCount()) {
        // Shrinking walks the keys from the highest down and removes each one that is n or above.
        // For {0,1,2,3} with n 2, it removes 3 and 2 and stops at 1.
        std::vector<int> desc;
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
            desc.push_back(it->first);
        for (int i : desc) {
            if (i < n)
                break;
            RemoveItem(i);
        }
    }
    // Resets every caption's text colour to the default, the selected item's included.
    SetLabelDefColor(m_labelDefColor);
    emit PropertyChanged(QStringLiteral("ItemCount"));
}

QString BottomBar::ItemCaption() const { return CaptionText(SelectedItem()); }

void BottomBar::SetItemCaption(const QString &caption)
{
    auto it = m_items.find(SelectedItem());
    if (it == m_items.end())
        return;
    setCaption(it->second, caption);
    emit PropertyChanged(QStringLiteral("ItemCaption"));
}

// The caption's box has the design width; a longer text ends in an ellipsis
// rather than losing both its ends.
void BottomBar::setCaption(Item &item, const QString &text)
{
    item.text = text;
    // item.text keeps the full caption for saving and for CaptionText. Only the label shows the
    // cut text.
    item.caption->setText(item.caption->fontMetrics().elidedText(text, Qt::ElideRight, item.caption->width()));
}

// Clamps a stale selection. With m_selected 5 and three items loaded, it gives 2.
int BottomBar::SelectedItem() const { return std::min(m_selected, LoadedCount() - 1); }

void BottomBar::SetSelectedItem(int Index)
{
    // An index with no item changes nothing. A negative index clears the highlight and, below,
    // leaves no item selected, and ScrollIntoView ignores it.
    if (!HighlightItem(Index))
        return;
    m_selected = Index;
    ScrollIntoView(Index);
    // The selection is not saved with the window; the host hears of it all the same.
    emit PropertyChanged(QStringLiteral("SelecteItem"));
}

void BottomBar::SetStyle(int style)
{
    m_style = style;
    applyBackground();
    emit PropertyChanged(QStringLiteral("Style"));
}

void BottomBar::SetIconPointer(const QPixmap &picture)
{
    m_iconPointer = picture;
    applyIconPointer();
    emit PropertyChanged(QStringLiteral("IconPointer"));
}

void BottomBar::applyIconPointer()
{
    for (auto &kv : m_items) {
        for (QLabel *l : {kv.second.img, kv.second.caption}) {
            // A null pixmap gives each label back its inherited cursor.
            if (m_iconPointer.isNull())
                l->unsetCursor();
            else
                l->setCursor(QCursor(m_iconPointer));
        }
    }
}

void BottomBar::SetAppearance(int appearance)
{
    m_appearance = appearance;
    // A frame changes contentsRect, so the buttons and the items have to be placed again.
    applyFrame();
    ArrangeItems();
    emit PropertyChanged(QStringLiteral("Appearance"));
    applyBackground();
}

QPixmap BottomBar::ItemPicture() const
{
    // Gives null when the selected index holds no item, for example when nothing is selected.
    const QLabel *l = PictureOf(SelectedItem());
    return l ? l->pixmap() : QPixmap();
}

void BottomBar::SetItemPicture(const QPixmap &picture)
{
    QLabel *l = PictureOf(SelectedItem());
    if (!l)
        return;
    l->setPixmap(picture);
    emit PropertyChanged(QStringLiteral("ItemPicture"));
}

void BottomBar::SetLabelSelColor(std::uint32_t color)
{
    m_labelSelColor = color;
    auto it = m_items.find(SelectedItem());
    if (it != m_items.end()) {
        it->second.textColor = color;
        applyCaptionColors(it->second);
    }
    emit PropertyChanged(QStringLiteral("LabelSelColor"));
}

void BottomBar::SetLabelDefColor(std::uint32_t color)
{
    m_labelDefColor = color;
    for (auto &kv : m_items) {
        kv.second.textColor = color;
        applyCaptionColors(kv.second);
    }
    emit PropertyChanged(QStringLiteral("LabelDefColor"));
}

void BottomBar::SetSelBackColor(std::uint32_t color)
{
    m_selBackColor = color;
    auto it = m_items.find(SelectedItem());
    if (it != m_items.end()) {
        it->second.backColor = color;
        applyCaptionColors(it->second);
    }
    emit PropertyChanged(QStringLiteral("SelBackColor"));
}

// SetItemCount(0) hides item 0, after which the template and the caption are set on whichever item
// is selected.
void BottomBar::InitProperties()
{
    SetLabelSelColor(DefaultLabelSelColor);
    SetLabelDefColor(DefaultLabelDefColor);
    SetSelBackColor(DefaultSelBackColor);
    SetBackColor(DefaultBackColor);
    SetSelectedItem(0);
    SetItemCount(0);
    SetItemPicture(m_template);
    SetItemCaption(m_items.at(0).text);
}

void BottomBar::ReadProperties(const PropertyBag &bag)
{
    // ItemCount comes first, so the map already holds the items whose per-index keys
    // ("ItemCaption0", "ItemPicture0", and so on) are read next.
    SetItemCount(bag.ReadProperty(QStringLiteral("ItemCount"), 1).toInt());
    for (auto &kv : m_items) {
        const QString n = QString::number(kv.first);
        setCaption(kv.second, bag.ReadProperty(QStringLiteral("ItemCaption") + n, DefaultCaption).toString());
        kv.second.img->setPixmap(
            bag.ReadProperty(QStringLiteral("ItemPicture") + n, m_template).value<QPixmap>());
    }
    picBack->setToolTip(bag.ReadProperty(QStringLiteral("ToolTipText"), QString()).toString());
    // Style and Appearance go straight into their fields and their apply methods, so they emit no
    // PropertyChanged, unlike the colour setters below.
    m_style = bag.ReadProperty(QStringLiteral("Style"), 1).toInt();
    applyBackground();
    m_iconPointer = bag.ReadProperty(QStringLiteral("IconPointer"), QPixmap()).value<QPixmap>();
    applyIconPointer();
    m_appearance = bag.ReadProperty(QStringLiteral("Appearance"), 1).toInt();
    applyFrame();
    ArrangeItems();
    SetBackColor(bag.ReadProperty(QStringLiteral("BackColor"), DefaultBackColor).toUInt());
    SetLabelSelColor(bag.ReadProperty(QStringLiteral("LabelSelColor"), DefaultLabelSelColor).toUInt());
    // LabelDefColor is applied after LabelSelColor and repaints every caption's text in the
    // default colour, the selected one included.
    SetLabelDefColor(bag.ReadProperty(QStringLiteral("LabelDefColor"), DefaultLabelDefColor).toUInt());
    SetSelBackColor(bag.ReadProperty(QStringLiteral("SelBackColor"), DefaultSelBackColor).toUInt());
}

void BottomBar::WriteProperties(PropertyBag &bag) const
{
    // Writes one caption key and one picture key for each loaded item index, hidden item 0
    // included.
    for (const auto &kv : m_items) {
        const QString n = QString::number(kv.first);
        bag.WriteProperty(QStringLiteral("ItemCaption") + n, kv.second.text, DefaultCaption);
        bag.WriteProperty(QStringLiteral("ItemPicture") + n, kv.second.img->pixmap(), m_template);
    }
    bag.WriteProperty(QStringLiteral("ToolTipText"), ToolTipText(), QString());
    bag.WriteProperty(QStringLiteral("Style"), m_style, 1);
    bag.WriteProperty(QStringLiteral("IconPointer"), m_iconPointer, QPixmap());
    bag.WriteProperty(QStringLiteral("Appearance"), m_appearance, 1);
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, DefaultBackColor);
    bag.WriteProperty(QStringLiteral("ItemCount"), m_itemCount, 1);
    bag.WriteProperty(QStringLiteral("LabelSelColor"), m_labelSelColor, DefaultLabelSelColor);
    bag.WriteProperty(QStringLiteral("LabelDefColor"), m_labelDefColor, DefaultLabelDefColor);
    bag.WriteProperty(QStringLiteral("SelBackColor"), m_selBackColor, DefaultSelBackColor);
}

bool BottomBar::ItemShown(int Index) const
{
    auto it = m_items.find(Index);
    return it != m_items.end() && it->second.shown;
}

bool BottomBar::ItemHighlighted(int Index) const
{
    auto it = m_items.find(Index);
    return it != m_items.end() && it->second.opaque;
}

QString BottomBar::CaptionText(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? QString() : it->second.text;
}

std::uint32_t BottomBar::CaptionTextColor(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? 0 : it->second.textColor;
}

double BottomBar::PictureLeft(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? 0 : it->second.imgLeft;
}

double BottomBar::PictureTop(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? 0 : it->second.imgTop;
}

double BottomBar::CaptionLeft(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? 0 : it->second.capLeft;
}

double BottomBar::CaptionTop(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? 0 : it->second.capTop;
}

QLabel *BottomBar::PictureOf(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? nullptr : it->second.img;
}

QLabel *BottomBar::CaptionOf(int Index) const
{
    auto it = m_items.find(Index);
    return it == m_items.end() ? nullptr : it->second.caption;
}

// The whole widget, frame included, in twips.
double BottomBar::controlWidth() const { return Twips::fromPixels(width()); }

double BottomBar::controlHeight() const { return Twips::fromPixels(height()); }

void BottomBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ArrangeItems();
}

void BottomBar::ArrangeItems()
{
    const QRect inner = contentsRect();
    const double w = Twips::fromPixels(inner.width());
    const int h = inner.height();
    // The two buttons take the full inner height, one at each end of the contents rect, each
    // ButtonWidth wide.
    cmdNextPage->setGeometry(inner.x() + px(w - ButtonWidth), inner.y(), px(ButtonWidth), h);
    cmdLastPage->setGeometry(inner.x(), inner.y(), px(ButtonWidth), h);

    // Centres the picture, the caption and 140 twips of space vertically. At 1200 twips high, that
    // is (1200-480-195-140)/2 = 192.5.
    const double top = (controlHeight() - PictureSize - CaptionHeight - 140) / 2;
    // Every caption is a copy of the first, so all have its width.
    for (auto &kv : m_items) {
        const int i = kv.first;
        Item &item = kv.second;
        item.imgTop = top;
        item.capTop = top + PictureSize + 2;
        // Items step by 930 twips: index 0 is at 500, index 1 at 870+500+60 = 1430, index 2 at
        // 2360. The index decides the place, so a gap in the numbering leaves an empty slot.
        item.imgLeft = i == 0 ? 500 : i * CaptionWidth + 500 + 60 * i;
        item.capLeft = item.imgLeft - 220;
        placeItem(item);
    }
    const int loaded = LoadedCount();
    // With three items loaded, the width is 3*870+700+180 = 3490 twips.
    m_stripWidth = loaded * CaptionWidth + 700 + 60 * loaded;
    placeStrip();
}

void BottomBar::placeItem(Item &item)
{
    item.img->move(px(item.imgLeft), px(item.imgTop));
    item.caption->move(px(item.capLeft), px(item.capTop));
}

void BottomBar::placeStrip()
{
    const QRect inner = contentsRect();
    // The strip is as tall as the whole widget. lower() keeps it under the arrow buttons.
    picBack->setGeometry(inner.x() + px(m_stripLeft), inner.y(), px(m_stripWidth), height());
    picBack->lower();
}

void BottomBar::SetStripLeft(double twips)
{
    m_stripLeft = twips;
    placeStrip();
}

// Back is possible only once the strip has moved past the bar's left edge.
bool BottomBar::backPossible() const { return m_stripLeft < 0; }

// Forward is possible while the strip's right edge is beyond the bar. For a width of 3000 and a
// strip of 3490, that holds while the left edge is above -490.
bool BottomBar::forwardPossible() const { return m_stripLeft > controlWidth() - m_stripWidth; }

// A step is not clipped: the strip may pass the limit by up to one step.
void BottomBar::onScrollTick()
{
    // Each 10 ms tick moves the strip 200 twips forward or 250 twips back. Forward wins when both
    // flags are set.
    if (m_forwardHeld) {
        if (forwardPossible())
            SetStripLeft(m_stripLeft - 200);
    } else if (m_backHeld) {
        if (backPossible())
            SetStripLeft(m_stripLeft + 250);
    }
}

void BottomBar::removeHighlight(int Index)
{
    auto it = m_items.find(Index);
    if (it == m_items.end())
        return;
    // The text keeps the selected colour until the default colour is applied again.
    it->second.opaque = false;
    applyCaptionColors(it->second);
}

bool BottomBar::HighlightItem(int Index)
{
    if (Index >= 0 && !ItemExists(Index))
        return false;
    // The previous selection loses its highlight before the new one gets it.
    removeHighlight(SelectedItem());
    if (Index < 0)
        return true;
    Item &item = m_items.at(Index);
    item.opaque = true;
    item.backColor = m_selBackColor;
    item.textColor = m_labelSelColor;
    applyCaptionColors(item);
    m_selected = Index;
    return true;
}

// Leaves the strip alone when the caption fits in view. Otherwise it moves the strip so the
// caption sits 400 twips inside the nearer edge.
void BottomBar::ScrollIntoView(int Index)
{
    if (Index < 0 || !ItemExists(Index))
        return;
    // The absolute value serves as the scrolled distance. At the starting left of 240, off is 240
    // as well.
    const double off = std::round(std::fabs(m_stripLeft));
    const double cw = controlWidth();
    const Item &item = m_items.at(Index);
    const double lw = std::round(CaptionWidth);
    const double ll = std::round(item.capLeft);
    if (ll >= off) {
        if (ll + lw - off <= cw)
            return;
        // With a width of 3000, item 3 has capLeft 3070 and 3070+870-240 = 3700 > 3000. The strip
        // goes to 3000-3940-400 = -1340, which puts the caption's right edge at 2600.
        SetStripLeft(cw - (ll + lw) - 400);
    } else {
        SetStripLeft(400 - ll);
    }
}

// A linear search over both labels of every item. Any other widget gives -1.
int BottomBar::itemOfWidget(QObject *w) const
{
    for (const auto &kv : m_items) {
        if (kv.second.img == w || kv.second.caption == w)
            return kv.first;
    }
    return -1;
}

bool BottomBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Anything but a mouse button event, any button but the left one, and any widget that is not
    // an item pass on untouched.
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return QFrame::eventFilter(watched, event);
    const int index = itemOfWidget(watched);
    auto *me = static_cast<QMouseEvent *>(event);
    if (index < 0 || me->button() != Qt::LeftButton)
        return QFrame::eventFilter(watched, event);

    // A press only remembers the item. The click is decided on release.
    if (t == QEvent::MouseButtonPress) {
        m_pressedItem = index;
    } else if (t == QEvent::MouseButtonDblClick) {
        // The second press of a double click is not a click of its own.
        m_swallowRelease = true;
        m_pressedItem = -1;
        emit ItemDblClick(index);
    } else {
        // The position is relative to the watched label, so releasing outside it cancels the
        // click.
        const bool over = static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint());
        // A click needs a press and a release on the same item, with no double click between them.
        const bool click = !m_swallowRelease && m_pressedItem == index && over;
        m_swallowRelease = false;
        m_pressedItem = -1;
        if (click)
            onItemClicked(index);
    }
    // Left-button events on items are consumed here and go no further.
    return true;
}

// The highlight is painted before the host's handler runs; user input waits,
// so the handler does not find other clicks already processed.
void BottomBar::onItemClicked(int index)
{
    HighlightItem(index);
    // Paints the highlight now, while held-back user input waits until the host's handler has run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    emit ItemClick(index);
}
