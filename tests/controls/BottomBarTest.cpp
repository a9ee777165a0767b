/*
 * Tests the BottomBar page strip: item layout in twips, vertical centring, the arrow buttons and
 * held-arrow scrolling, selection and highlight, item clicks, adding, removing and clearing items,
 * change notifications, and saving and loading properties. Each fixture test starts from a shown
 * 200 × 60 pixel bar. Tests that need a bar loaded from a PropertyBag build their own BottomBar.
 * Scrolling is checked through StripLeft, the strip's offset in twips, and settle() runs the event
 * loop so timer-driven scrolling can finish before the asserts.
 */
#include "controls/BottomBar.h"

#include "platform/Messages.h"
#include "platform/gui/OleColor.h"
#include "platform/gui/PropertyBag.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// 200 × 60 pixels: 3000 × 900 twips.
class BottomBarTest : public ::testing::Test {
protected:
    // Showing the bar gives its children real geometry for grab() and the pixel checks; 200 pixels
    // make the 3000-twip width the scrolling numbers depend on.
    void SetUp() override
    {
        bar.resize(200, 60);
        bar.show();
    }

    // Runs the event loop until the strip stops moving (or a second passes).
    void settle()
    {
        QElapsedTimer t;
        t.start();
        double last = bar.StripLeft();
        int still = 0;
        // Stops once StripLeft has stayed the same over ten 15 ms waits in a row, or after 2000 ms
        // in all, so a scroll that never ends cannot hang the test.
        while (t.elapsed() < 2000 && still < 10) {
            QTest::qWait(15);
            still = bar.StripLeft() == last ? still + 1 : 0;
            last = bar.StripLeft();
        }
    }

    // Records the key, the first argument, of every PropertyChanged raised while act runs, in
    // order, so a test can compare the exact sequence.
    QStringList notifications(const std::function<void()> &act)
    {
        QSignalSpy spy(&bar, &BottomBar::PropertyChanged);
        act();
        QStringList keys;
        for (const auto &args : spy)
            keys << args.at(0).toString();
        return keys;
    }

    BottomBar bar;
};

// Expected twip positions for one item, checked against both the bar's stored values and the x of
// its child widgets in pixels.
struct ItemPlace {
    int index;
    double pictureLeft;
    double captionLeft;
};

TEST_F(BottomBarTest, ThreeItemsStandNineHundredThirtyApart)
{
    bar.SetItemCount(3);
    // Items stand 930 twips apart from 500 for pictures and 280 for captions, so item 2's picture
    // is at 500 + 2 × 930 = 2360.
    const ItemPlace places[] = {{0, 500, 280}, {1, 1430, 1210}, {2, 2360, 2140}};
    for (const ItemPlace &p : places) {
        SCOPED_TRACE(p.index);
        EXPECT_TRUE(bar.ItemShown(p.index));
        EXPECT_EQ(bar.CaptionText(p.index), "The Item");
        EXPECT_DOUBLE_EQ(bar.PictureLeft(p.index), p.pictureLeft);
        EXPECT_DOUBLE_EQ(bar.CaptionLeft(p.index), p.captionLeft);
        // Pixel x is the twip value over 15, rounded: 1430 / 15 = 95.33 gives 95.
        EXPECT_EQ(bar.PictureOf(p.index)->x(), qRound(p.pictureLeft / 15));
        EXPECT_EQ(bar.CaptionOf(p.index)->x(), qRound(p.captionLeft / 15));
    }
    // Strip width is 930 × count + 700: 3 items give 3490, and 6 items give the 6280 used by the
    // scrolling tests.
    EXPECT_DOUBLE_EQ(bar.StripWidth(), 3490);
    EXPECT_EQ(bar.ItemCount(), 3);
}

TEST_F(BottomBarTest, ItemsAreCentredInTheBarsHeight)
{
    bar.SetItemCount(2);
    // (900 - 480 - 195 - 140) / 2
    EXPECT_DOUBLE_EQ(bar.PictureTop(1), 42.5);
    // The caption starts 2 twips below the 480-twip picture.
    EXPECT_DOUBLE_EQ(bar.CaptionTop(1), 42.5 + 480 + 2);
    bar.resize(200, 100);
    // At 100 pixels the height is 1500 twips; 815 is 480 + 195 + 140, so the top becomes 342.5.
    EXPECT_DOUBLE_EQ(bar.PictureTop(0), (1500.0 - 815) / 2);
}

TEST_F(BottomBarTest, ArrowButtonsSitAtBothEnds)
{
    // The arrows are placed within the contents rect, not the full widget, and take its full
    // height.
    const QRect inner = bar.contentsRect();
    EXPECT_EQ(bar.LastPageButton()->geometry().left(), inner.left());
    EXPECT_EQ(bar.NextPageButton()->geometry().right(), inner.right());
    EXPECT_EQ(bar.LastPageButton()->height(), inner.height());
    EXPECT_EQ(bar.LastPageButton()->text(), "<");
    EXPECT_EQ(bar.NextPageButton()->text(), ">");
}

TEST_F(BottomBarTest, ItemCountZeroHidesItemZeroButKeepsIt)
{
    bar.SetItemCount(3);
    // Shrinking to zero unloads items 1 and 2 but keeps item 0 loaded and hidden, with the
    // selection back at 0.
    bar.SetItemCount(0);
    EXPECT_EQ(bar.ItemCount(), 0);
    EXPECT_EQ(bar.LoadedCount(), 1);
    EXPECT_TRUE(bar.ItemExists(0));
    EXPECT_FALSE(bar.ItemShown(0));
    EXPECT_EQ(bar.SelectedItem(), 0);
}

TEST_F(BottomBarTest, AddItemLeavesTheStoredCount)
{
    bar.SetItemCount(1);
    // AddItem loads another item after the highest one without touching ItemCount, so the stored
    // and loaded counts part ways.
    bar.AddItem("Muhurtha Score");
    bar.AddItem("Muhurtha Analysis");
    EXPECT_EQ(bar.ItemCount(), 1);
    EXPECT_EQ(bar.LoadedCount(), 3);
    EXPECT_EQ(bar.CaptionText(2), "Muhurtha Analysis");
    // Placement depends on the index alone, so item 2 lands at 2360, as in the three-item layout.
    EXPECT_DOUBLE_EQ(bar.PictureLeft(2), 2360);
}

TEST_F(BottomBarTest, UnhighlightedCaptionKeepsTheSelectedTextColour)
{
    bar.SetItemCount(3);
    bar.SetLabelSelColor(0x0000FF);
    bar.SetLabelDefColor(0x00FF00);
    bar.SetSelBackColor(0xFF0000);
    bar.SetSelectedItem(2);
    EXPECT_TRUE(bar.ItemHighlighted(2));
    EXPECT_EQ(bar.CaptionTextColor(2), 0x0000FFu);
    bar.SetSelectedItem(0);
    EXPECT_TRUE(bar.ItemHighlighted(0));
    EXPECT_FALSE(bar.ItemHighlighted(2));
    // Moving the selection away clears only the back highlight; the caption keeps the selected
    // text colour until the default colour is set again, even to the same value.
    EXPECT_EQ(bar.CaptionTextColor(2), 0x0000FFu);
    bar.SetLabelDefColor(0x00FF00);
    EXPECT_EQ(bar.CaptionTextColor(2), 0x00FF00u);
}

TEST_F(BottomBarTest, HighlightShowsOnScreen)
{
    bar.SetItemCount(2);
    bar.SetSelBackColor(0x0000FF); // red
    bar.SetSelectedItem(1);
    QLabel *caption = bar.CaptionOf(1);
    // The caption's pixel (1, 1), mapped into bar coordinates, must show the selection back colour
    // in a render of the bar, and no longer does once item 0 is selected.
    const QImage shot = bar.grab().toImage();
    const QPoint corner = caption->mapTo(&bar, QPoint(1, 1));
    EXPECT_EQ(shot.pixelColor(corner), QColor(255, 0, 0));
    bar.SetSelectedItem(0);
    const QImage after = bar.grab().toImage();
    EXPECT_NE(after.pixelColor(corner), QColor(255, 0, 0));
}

TEST_F(BottomBarTest, ALongCaptionEndsInAnEllipsis)
{
    bar.SetItemCount(1);
    bar.SetItemCaption("Muhurtha Analysis of the chosen moment");
    // ItemCaption keeps the full text, while the label shows a shortened form that ends in U+2026
    // and fits the label's width.
    EXPECT_EQ(bar.ItemCaption(), "Muhurtha Analysis of the chosen moment");
    const QString shown = bar.CaptionOf(0)->text();
    EXPECT_TRUE(shown.startsWith("Mu")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(bar.CaptionOf(0)->fontMetrics().horizontalAdvance(shown), bar.CaptionOf(0)->width());
}

TEST_F(BottomBarTest, NegativeSelectionRemovesTheHighlightAndScrollsNothing)
{
    bar.SetItemCount(3);
    bar.SetSelectedItem(1);
    bar.SetStripLeft(-150);
    // -1 clears the highlight and is stored, but unlike a valid index it does not move the strip,
    // which stays at -150.
    bar.SetSelectedItem(-1);
    EXPECT_FALSE(bar.ItemHighlighted(1));
    EXPECT_EQ(bar.SelectedItem(), -1);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -150);
}

TEST_F(BottomBarTest, ArrowClicksStepFourHundred)
{
    bar.SetItemCount(6); // strip 6280 wide in a bar 3000 wide
    bar.SetStripLeft(0);
    // The left arrow moves the strip 400 right only while its left edge is negative: at 0 nothing
    // happens, while -100 becomes 300, past zero.
    QTest::mouseClick(bar.LastPageButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), 0);
    bar.SetStripLeft(-100);
    QTest::mouseClick(bar.LastPageButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), 300);
    bar.SetStripLeft(0);
    // The right arrow moves the strip 400 left while its right end, StripLeft + 6280, lies beyond
    // 3000.
    QTest::mouseClick(bar.NextPageButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -400);
    bar.SetStripLeft(-3300); // right end already inside the bar
    // -3300 + 6280 = 2980, which is already inside, so this click does nothing.
    QTest::mouseClick(bar.NextPageButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -3300);
}

TEST_F(BottomBarTest, HoldingAnArrowRunsTheTimerUntilTheLimit)
{
    bar.SetItemCount(6);
    bar.SetStripLeft(0);
    // A held press keeps scrolling on a timer; settle() waits until it stops.
    QTest::mousePress(bar.NextPageButton(), Qt::LeftButton);
    settle();
    // 200 per tick until the right end (6280 - 3000 = 3280 off) is inside.
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -3400);
    QTest::mouseRelease(bar.NextPageButton(), Qt::LeftButton);
    // Releasing stops the timer without moving the strip.
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -3400);

    QTest::mousePress(bar.LastPageButton(), Qt::LeftButton);
    settle();
    // 250 per tick until the left edge is no longer negative.
    EXPECT_DOUBLE_EQ(bar.StripLeft(), 100);
    QTest::mouseRelease(bar.LastPageButton(), Qt::LeftButton);
    const double stopped = bar.StripLeft();
    // After the release, 50 ms of event loop must bring no further ticks.
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), stopped);
}

TEST_F(BottomBarTest, SelectingScrollsTheItemIntoView)
{
    bar.SetItemCount(6);
    bar.SetStripLeft(0);
    // Item 5's caption starts at 280 + 5 × 930 = 4930 and, being 870 wide, ends at 5800.
    ASSERT_DOUBLE_EQ(bar.CaptionLeft(5), 4930);
    bar.SetSelectedItem(5);
    // A caption to the right of the view is brought in until its right end sits 400 twips inside
    // the bar's right edge.
    EXPECT_DOUBLE_EQ(bar.StripLeft(), 3000 - 5800 - 400);
    bar.SetSelectedItem(4); // 4000 to 4870: shown from 3200 on
    // With StripLeft at -3200 the view covers strip twips 3200 to 6200, so item 4 is already
    // visible and nothing moves.
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -3200);
    bar.SetSelectedItem(0); // caption at 280, left of the view
    // A caption to the left of the view is brought to 400 twips from the left edge: 400 - 280 =
    // 120.
    EXPECT_DOUBLE_EQ(bar.StripLeft(), 400 - 280);
}

TEST_F(BottomBarTest, ClickingAnItemHighlightsItThenRaisesItemClick)
{
    bar.SetItemCount(3);
    QSignalSpy clicks(&bar, &BottomBar::ItemClick);
    QSignalSpy doubles(&bar, &BottomBar::ItemDblClick);
    bool highlightedFirst = false;
    // The handler runs while ItemClick is being raised, so it records whether the highlight was
    // already in place by then.
    QObject::connect(&bar, &BottomBar::ItemClick, &bar, [&](int i) { highlightedFirst = bar.ItemHighlighted(i); });

    // Both the picture and the caption of an item take clicks.
    QTest::mouseClick(bar.PictureOf(2), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(highlightedFirst);
    EXPECT_EQ(bar.SelectedItem(), 2);

    QTest::mouseClick(bar.CaptionOf(1), Qt::LeftButton);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 1);
    EXPECT_FALSE(bar.ItemHighlighted(2));
    // Single clicks on two different items raise no ItemDblClick.
    EXPECT_EQ(doubles.count(), 0);
}

TEST_F(BottomBarTest, DoubleClickRaisesItemDblClickOnly)
{
    bar.SetItemCount(2);
    QSignalSpy clicks(&bar, &BottomBar::ItemClick);
    QSignalSpy doubles(&bar, &BottomBar::ItemDblClick);
    QTest::mouseClick(bar.PictureOf(1), Qt::LeftButton);
    // The double-click after a first click adds a DblClick but no second ItemClick.
    QTest::mouseDClick(bar.PictureOf(1), Qt::LeftButton);
    QTest::mouseRelease(bar.PictureOf(1), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.at(0).at(0).toInt(), 1);
}

TEST_F(BottomBarTest, ReleaseAwayFromTheItemIsNoClick)
{
    bar.SetItemCount(2);
    QSignalSpy clicks(&bar, &BottomBar::ItemClick);
    QTest::mousePress(bar.PictureOf(1), Qt::LeftButton);
    // The release is at (-40, 5) relative to the picture, outside it, so the press does not count
    // as a click.
    QTest::mouseRelease(bar.PictureOf(1), Qt::LeftButton, {}, QPoint(-40, 5));
    // A right-button click neither clicks nor changes the selection, which stays at 0.
    QTest::mouseClick(bar.PictureOf(1), Qt::RightButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(bar.SelectedItem(), 0);
}

TEST_F(BottomBarTest, AClickDoesNotScroll)
{
    bar.SetItemCount(6);
    bar.SetStripLeft(-500);
    // Unlike SetSelectedItem, a click on item 5 does not bring it into view.
    QTest::mouseClick(bar.PictureOf(5), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(bar.StripLeft(), -500);
}

TEST_F(BottomBarTest, BadIndexesChangeNothing)
{
    bar.SetItemCount(3);
    bar.SetSelectedItem(1);
    // Out-of-range and negative indexes make RemoveItem return false.
    EXPECT_FALSE(bar.RemoveItem(7));
    EXPECT_FALSE(bar.RemoveItem(-1));
    // An unknown selection is ignored, leaving item 1 selected and highlighted.
    bar.SetSelectedItem(9);
    EXPECT_EQ(bar.SelectedItem(), 1);
    EXPECT_TRUE(bar.ItemHighlighted(1));
    // A negative count changes neither the stored count nor the loaded count.
    bar.SetItemCount(-1);
    EXPECT_EQ(bar.ItemCount(), 3);
    EXPECT_EQ(bar.LoadedCount(), 3);
}

TEST_F(BottomBarTest, RemovingAMiddleItemLosesNoOtherItem)
{
    bar.SetItemCount(3);
    bar.SetSelectedItem(2);
    // SetItemCaption names the selected item, here item 2.
    bar.SetItemCaption("Last");
    // Removing item 1 leaves a gap, and item 2 keeps its index and caption.
    EXPECT_TRUE(bar.RemoveItem(1));
    EXPECT_FALSE(bar.ItemExists(1));
    // AddItem goes after the highest loaded index, so the new item is index 3, not the freed 1.
    bar.AddItem("New");
    EXPECT_EQ(bar.CaptionText(2), "Last");
    ASSERT_TRUE(bar.ItemExists(3));
    EXPECT_EQ(bar.CaptionText(3), "New");
    // Position follows the index: 3 × 870 + 500 + 180 = 3290, which is 500 + 3 × 930.
    EXPECT_DOUBLE_EQ(bar.PictureLeft(3), 3 * 870 + 500 + 180);
    // Shrinking the count to 1 unloads the items above index 0, leaving one loaded.
    bar.SetItemCount(1);
    EXPECT_EQ(bar.LoadedCount(), 1);
}

TEST_F(BottomBarTest, RemovingItemZeroOnlyHidesIt)
{
    bar.SetItemCount(2);
    // Removing item 0 returns true but only hides it; it stays loaded.
    EXPECT_TRUE(bar.RemoveItem(0));
    EXPECT_TRUE(bar.ItemExists(0));
    EXPECT_FALSE(bar.ItemShown(0));
    EXPECT_EQ(bar.LoadedCount(), 2);
}

TEST_F(BottomBarTest, ClearLeavesOnlyAHiddenItemZero)
{
    bar.SetItemCount(4);
    bar.SetSelectedItem(3);
    // Clear ends in the same state as a zero count: items above 0 unloaded, and item 0 hidden and
    // selected.
    bar.Clear();
    EXPECT_EQ(bar.LoadedCount(), 1);
    EXPECT_EQ(bar.ItemCount(), 0);
    EXPECT_FALSE(bar.ItemShown(0));
    EXPECT_EQ(bar.SelectedItem(), 0);
}

// The main window's way of adding its result pages.
TEST_F(BottomBarTest, TopicsAddedAsTheMainWindowDoes)
{
    for (const QString caption : {QString("Muhurtha Score"), QString("Muhurtha Analysis")}) {
        // Each pass grows the count by one, selects the new last item and names it, so the caption
        // lands on the newest item; ending with two loaded items means the fixture bar starts with
        // a count of zero.
        bar.SetItemCount(bar.ItemCount() + 1);
        bar.SetSelectedItem(bar.ItemCount() - 1);
        bar.SetItemCaption(caption);
    }
    // Reselecting item 0 moves the highlight, and ItemCaption then reads item 0's caption.
    bar.SetSelectedItem(0);
    EXPECT_EQ(bar.LoadedCount(), 2);
    EXPECT_EQ(bar.CaptionText(0), "Muhurtha Score");
    EXPECT_EQ(bar.CaptionText(1), "Muhurtha Analysis");
    EXPECT_TRUE(bar.ItemShown(0));
    EXPECT_TRUE(bar.ItemHighlighted(0));
    EXPECT_FALSE(bar.ItemHighlighted(1));
    EXPECT_EQ(bar.ItemCaption(), "Muhurtha Score");
}

TEST_F(BottomBarTest, SettersNotifyTheirKey)
{
    // The cases run in order on the same bar, so each one sees the state the earlier ones left.
    bar.SetItemCount(2);
    struct Case {
        const char *name;
        std::function<void()> act;
        QStringList keys;
    };
    // Each case must raise exactly its listed keys in that order; changing the count raises
    // LabelDefColor ahead of ItemCount.
    const Case cases[] = {
        {"tooltip", [&] { bar.SetToolTipText("Pages"); }, {"ToolTipText"}},
        {"backcolor", [&] { bar.SetBackColor(0xFFFFFF); }, {"BackColor"}},
        {"caption", [&] { bar.SetItemCaption("X"); }, {"ItemCaption"}},
        {"style", [&] { bar.SetStyle(0); }, {"Style"}},
        {"icon", [&] { bar.SetIconPointer(QPixmap()); }, {"IconPointer"}},
        {"appearance", [&] { bar.SetAppearance(0); }, {"Appearance"}},
        {"picture", [&] { bar.SetItemPicture(QPixmap(4, 4)); }, {"ItemPicture"}},
        {"selcolor", [&] { bar.SetLabelSelColor(1); }, {"LabelSelColor"}},
        {"defcolor", [&] { bar.SetLabelDefColor(2); }, {"LabelDefColor"}},
        {"selback", [&] { bar.SetSelBackColor(3); }, {"SelBackColor"}},
        {"count", [&] { bar.SetItemCount(3); }, {"LabelDefColor", "ItemCount"}},
        {"selected", [&] { bar.SetSelectedItem(1); }, {"SelecteItem"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notifications(c.act), c.keys);
    }
}

TEST_F(BottomBarTest, SavedInstanceWithoutKeysHasOneTemplateItem)
{
    PropertyBag empty;
    BottomBar loaded;
    // A bag with no keys gives one shown item with the template caption and picture, plus the
    // default style, appearance and colours.
    loaded.ReadProperties(empty);
    EXPECT_EQ(loaded.ItemCount(), 1);
    EXPECT_EQ(loaded.LoadedCount(), 1);
    EXPECT_TRUE(loaded.ItemShown(0));
    EXPECT_EQ(loaded.CaptionText(0), "The Item");
    // Equal cache keys show that item 0 holds the template pixmap's own data.
    EXPECT_EQ(loaded.PictureOf(0)->pixmap().cacheKey(), loaded.TemplatePicture().cacheKey());
    EXPECT_EQ(loaded.Style(), 1);
    EXPECT_EQ(loaded.Appearance(), 1);
    EXPECT_EQ(loaded.BackColor(), 0x8000000Cu);
    EXPECT_EQ(loaded.LabelSelColor(), 0x8000000Eu);
    EXPECT_EQ(loaded.LabelDefColor(), 0x80000012u);
    EXPECT_EQ(loaded.SelBackColor(), 0x8000000Du);
    EXPECT_TRUE(loaded.ToolTipText().isEmpty());
}

TEST_F(BottomBarTest, PropertiesSurviveASaveAndLoad)
{
    bar.SetItemCount(3);
    bar.SetSelectedItem(2);
    bar.SetItemCaption("Third");
    QPixmap pic(8, 8);
    pic.fill(Qt::green);
    bar.SetItemPicture(pic);
    bar.SetToolTipText("Pages");
    bar.SetStyle(0);
    bar.SetAppearance(0);
    bar.SetBackColor(0x00C0C0C0);
    bar.SetLabelSelColor(0x000000FF);
    bar.SetLabelDefColor(0x00808080);
    bar.SetSelBackColor(0x00FFFF00);

    PropertyBag bag;
    bar.WriteProperties(bag);
    // Per-item caption and picture keys come first, by index, followed by the keys that apply to
    // the whole bar.
    EXPECT_EQ(bag.keys(),
              (QStringList{"ItemCaption0", "ItemPicture0", "ItemCaption1", "ItemPicture1", "ItemCaption2",
                           "ItemPicture2", "ToolTipText", "Style", "IconPointer", "Appearance", "BackColor",
                           "ItemCount", "LabelSelColor", "LabelDefColor", "SelBackColor"}));

    BottomBar loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.ItemCount(), 3);
    EXPECT_EQ(loaded.CaptionText(2), "Third");
    // Item 1 was never renamed, so it loads back with the default caption.
    EXPECT_EQ(loaded.CaptionText(1), "The Item");
    EXPECT_EQ(loaded.PictureOf(2)->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(loaded.ToolTipText(), "Pages");
    EXPECT_EQ(loaded.Style(), 0);
    EXPECT_EQ(loaded.Appearance(), 0);
    EXPECT_EQ(loaded.BackColor(), 0x00C0C0C0u);
    EXPECT_EQ(loaded.LabelSelColor(), 0x000000FFu);
    EXPECT_EQ(loaded.LabelDefColor(), 0x00808080u);
    EXPECT_EQ(loaded.SelBackColor(), 0x00FFFF00u);
    // Loading also applies BackColor to the palette's window colour, converted through OleColor.
    EXPECT_EQ(loaded.palette().color(QPalette::Window), OleColor::toColor(0x00C0C0C0));
}

TEST_F(BottomBarTest, IconPointerGoesOnEveryItem)
{
    bar.SetItemCount(2);
    QPixmap icon(16, 16);
    icon.fill(Qt::black);
    // The icon becomes a bitmap cursor on every item's picture and caption; a null pixmap brings
    // back the arrow cursor.
    bar.SetIconPointer(icon);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bar.PictureOf(i)->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(bar.CaptionOf(i)->cursor().shape(), Qt::BitmapCursor);
    }
    bar.SetIconPointer(QPixmap());
    EXPECT_EQ(bar.PictureOf(1)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BottomBarTest, AboutShowsTheCredits)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink scoped(recorder);
    bar.About();
    // About must deliver exactly one non-empty message to the recorder set up by the scoped sink.
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_FALSE(recorder->messages[0].text.isEmpty());
}

} // namespace
