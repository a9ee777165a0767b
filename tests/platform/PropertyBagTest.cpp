/*
 * Checks three things: how the property bag reads and writes keys, how stored colour numbers map
 * to and from QColor, and the scale between twips and pixels.
 */
#include "platform/gui/OleColor.h"
#include "platform/gui/PropertyBag.h"
#include "platform/gui/Twips.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

TEST(PropertyBag, MissingKeyGivesTheDefaultAndKeysMatchWithoutCase)
{
    PropertyBag bag;
    EXPECT_EQ(bag.ReadProperty("ItemCount", 1).toInt(), 1);
    // A second write under the same key in other case replaces the value but keeps the key's first
    // spelling, as keys() shows below.
    bag.WriteProperty("ItemCount", 3, 1);
    bag.WriteProperty("ITEMCOUNT", 4, 1);
    EXPECT_EQ(bag.ReadProperty("itemcount", 1).toInt(), 4);
    EXPECT_EQ(bag.keys(), QStringList{"ItemCount"});
}

TEST(PropertyBag, KeepsTheWriteOrder)
{
    PropertyBag bag;
    bag.WriteProperty("B", 1);
    bag.WriteProperty("A", 2);
    bag.WriteProperty("C", QString("x"));
    EXPECT_EQ(bag.keys(), (QStringList{"B", "A", "C"}));
    bag.clear();
    EXPECT_FALSE(bag.contains("A"));
}

TEST(OleColor, PlainValuesHaveRedInTheLowByte)
{
    // The low byte is red and the third byte is blue, so 0x123456 reads as red 0x56, green 0x34,
    // blue 0x12. fromColor packs the colour back in the same order.
    EXPECT_EQ(OleColor::toColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(OleColor::toColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(OleColor::toColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(OleColor::fromColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
}

TEST(OleColor, SystemColoursFollowThePalette)
{
    const QPalette p = QApplication::palette();
    // These values take their colour from the application palette, so the expected colours follow
    // whatever theme the test runs under.
    EXPECT_EQ(OleColor::toColor(0x8000000D), p.color(QPalette::Highlight));
    EXPECT_EQ(OleColor::toColor(0x8000000E), p.color(QPalette::HighlightedText));
    EXPECT_EQ(OleColor::toColor(0x80000012), p.color(QPalette::ButtonText));
    EXPECT_EQ(OleColor::toColor(0x8000000F), p.color(QPalette::Button));
}

TEST(Twips, FifteenToThePixel)
{
    EXPECT_EQ(Twips::toPixels(480), 32);
    EXPECT_EQ(Twips::toPixels(870), 58);
    // -400 / 15 = -26.67 gives -27, so the value is rounded to the nearest pixel rather than
    // towards zero; 870 / 15 is exactly 58.
    EXPECT_EQ(Twips::toPixels(-400), -27);
    EXPECT_DOUBLE_EQ(Twips::fromPixels(200), 3000);
}
