#pragma once
// The page bar: a row of page items (a picture with a caption under it) on a
// strip that slides sideways under two arrow buttons. One item is selected
// and highlighted; clicking an item selects it and raises ItemClick.
//
// Positions and sizes of the bar's own layout are twips of the bar's surface;
// the widgets follow at 15 twips to the pixel.
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>

class PropertyBag;
class QLabel;
class QPushButton;
class QTimer;

class BottomBar : public QFrame {
    Q_OBJECT
public:
    explicit BottomBar(QWidget *parent = nullptr);

    void AddItem(const QString &Caption);
    // False (and nothing changes) for an index that holds no item.
    bool RemoveItem(int Index);
    void Clear();

    QString ToolTipText() const;
    void SetToolTipText(const QString &text);
    std::uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(std::uint32_t color);
    QVariant About();
    int ItemCount() const { return m_itemCount; }
    void SetItemCount(int n);
    QString ItemCaption() const;
    void SetItemCaption(const QString &caption);
    int SelectedItem() const;
    void SetSelectedItem(int Index);
    int Style() const { return m_style; }
    void SetStyle(int style);
    QPixmap IconPointer() const { return m_iconPointer; }
    void SetIconPointer(const QPixmap &picture);
    int Appearance() const { return m_appearance; }
    void SetAppearance(int appearance);
    QPixmap ItemPicture() const;
    void SetItemPicture(const QPixmap &picture);
    std::uint32_t LabelSelColor() const { return m_labelSelColor; }
    void SetLabelSelColor(std::uint32_t color);
    std::uint32_t LabelDefColor() const { return m_labelDefColor; }
    void SetLabelDefColor(std::uint32_t color);
    std::uint32_t SelBackColor() const { return m_selBackColor; }
    void SetSelBackColor(std::uint32_t color);

    // The host's saved description of the bar.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // The layout as it stands, in twips.
    int LoadedCount() const { return int(m_items.size()); }
    bool ItemExists(int Index) const { return m_items.count(Index) > 0; }
    bool ItemShown(int Index) const;
    bool ItemHighlighted(int Index) const;
    std::uint32_t CaptionTextColor(int Index) const;
    QString CaptionText(int Index) const;
    double PictureLeft(int Index) const;
    double PictureTop(int Index) const;
    double CaptionLeft(int Index) const;
    double CaptionTop(int Index) const;
    double StripLeft() const { return m_stripLeft; }
    double StripWidth() const { return m_stripWidth; }
    void SetStripLeft(double twips);
    QPixmap TemplatePicture() const { return m_template; }

    QPushButton *LastPageButton() const { return cmdLastPage; }
    QPushButton *NextPageButton() const { return cmdNextPage; }
    QLabel *PictureOf(int Index) const;
    QLabel *CaptionOf(int Index) const;

signals:
    void ItemClick(int Index);
    void ItemDblClick(int Index);
    // A persisted property changed; the key is the property's name.
    void PropertyChanged(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QLabel *img = nullptr;
        QLabel *caption = nullptr;
        QString text; // the caption in full; the label shows what fits
        std::uint32_t textColor = 0;
        std::uint32_t backColor = 0;
        bool opaque = false;
        bool shown = false;
        double imgLeft = 0, imgTop = 0, capLeft = 0, capTop = 0;
    };

    void createElements();
    Item &createItem(int index);
    void destroyItem(int index);
    void showItem(Item &item, bool shown);
    void setCaption(Item &item, const QString &text);
    void applyCaptionColors(Item &item);
    void applyBackground();
    void applyFrame();
    void applyIconPointer();
    void ArrangeItems();
    void placeItem(Item &item);
    void placeStrip();
    bool HighlightItem(int Index);
    void removeHighlight(int Index);
    void ScrollIntoView(int Index);
    bool backPossible() const;
    bool forwardPossible() const;
    void onScrollTick();
    void onItemClicked(int index);
    int itemOfWidget(QObject *w) const;
    int nextNewIndex() const;
    double controlWidth() const;
    double controlHeight() const;

    QPushButton *cmdLastPage = nullptr;
    QPushButton *cmdNextPage = nullptr;
    QFrame *picBack = nullptr;
    QTimer *timScroll = nullptr;
    std::map<int, Item> m_items;

    int m_selected = 0;
    bool m_forwardHeld = false;
    bool m_backHeld = false;
    // The designed colours: system colours, which follow the palette.
    static constexpr std::uint32_t DefaultBackColor = 0x8000000C;     // application workspace
    static constexpr std::uint32_t DefaultLabelSelColor = 0x8000000E; // highlighted text
    static constexpr std::uint32_t DefaultLabelDefColor = 0x80000012; // button text
    static constexpr std::uint32_t DefaultSelBackColor = 0x8000000D;  // highlight

    std::uint32_t m_backColor = DefaultBackColor;
    int m_itemCount = 0;
    std::uint32_t m_labelSelColor = DefaultLabelSelColor;
    std::uint32_t m_labelDefColor = DefaultLabelDefColor;
    std::uint32_t m_selBackColor = DefaultSelBackColor;
    QPixmap m_iconPointer;
    QPixmap m_template; // imgPicTemplate
    int m_style = 1;
    int m_appearance = 1;
    double m_stripLeft = 240;
    double m_stripWidth = 0;
    int m_pressedItem = -1;
    bool m_swallowRelease = false;
};
