/*
 * Covers saving and loading KundaliModel properties through PropertyBag: defaults from an empty
 * bag, a full round trip and the order of written keys. It also covers pen width limits, the
 * PropertyChanged callback each setter fires, and the shared planet font. The remaining tests
 * drive a shown Kundali widget with QTest and check which mouse and key events come out as
 * signals, including over labels and while disabled.
 */
#include "controls/Kundali.h"
#include "platform/gui/PropertyBag.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

TEST(KundaliProperties, EmptySavedInstanceLoadsDefaults)
{
    KundaliModel chart;
    const QFont host(QStringLiteral("DejaVu Sans"), 11);
    // An empty bag gives the defaults: style 0, first house 1, colours 0, pen widths 1, enabled,
    // and planet font from the host font. The layout still needs a surface size and Resize before
    // label fonts and line visibility can be read.
    chart.ReadProperties(PropertyBag(), host);
    chart.setSurfaceSize(QSizeF(300, 300));
    chart.Resize();
    EXPECT_EQ(chart.ChartStyle(), 0);
    EXPECT_EQ(chart.HouseNumber(), 1);
    EXPECT_EQ(chart.LineColor(), 0u);
    EXPECT_EQ(chart.BorderColor(), 0u);
    EXPECT_EQ(chart.TextColor(), 0u);
    EXPECT_EQ(chart.NumberColor(), 0u);
    EXPECT_EQ(chart.LineWidth(), 1);
    EXPECT_EQ(chart.BorderWidth(), 1);
    EXPECT_EQ(chart.BackColor(), 0x8000000Fu);
    EXPECT_EQ(chart.ForeColor(), 0x80000012u);
    EXPECT_TRUE(chart.Enabled());
    EXPECT_FALSE(chart.InvisHouseNum());
    ASSERT_TRUE(chart.PlanetFont());
    EXPECT_EQ(chart.PlanetFont()->family(), QStringLiteral("DejaVu Sans"));
    // The planet label takes its size, 11, from the host font.
    EXPECT_EQ(chart.planetLabel(0).font.pointSizeF(), 11);
    EXPECT_EQ(chart.numberLabel(0).text, QStringLiteral("1"));
    // The default style 0 hides Line7.
    EXPECT_FALSE(chart.line(6).visible);
}

TEST(KundaliProperties, SavedAndLoadedKeepsEverything)
{
    KundaliModel saved;
    saved.InitProperties(QFont());
    saved.setSurfaceSize(QSizeF(300, 300));
    saved.setChartStyle(2);
    saved.setHouseNumber(9);
    saved.setLineColor(0x0000FF);
    saved.setBorderColor(0x00FF00);
    saved.setTextColor(0xFF0000);
    saved.setNumberColor(0x123456);
    saved.setLineWidth(3);
    saved.setBorderWidth(2);
    saved.setBackColor(0xFFFFFF);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    saved.setCentrePic(picture);
    saved.MakeHouseInvisible();

    PropertyBag bag;
    saved.WriteProperties(bag);
    // WriteProperties writes exactly these fifteen keys in this order.
    EXPECT_EQ(bag.keys(), QStringList({"BackColor", "ForeColor", "Enabled", "HouseFont", "PlanetFont",
                                       "LineColor", "HouseNumber", "LineWidth", "BorderWidth", "CentrePic",
                                       "TextColor", "ChartStyle", "BorderColor", "NumberColor",
                                       "InvisHouseNum"}));

    KundaliModel loaded;
    // As with defaults, the loaded values reach lines, border and labels only after a surface size
    // and Resize.
    loaded.ReadProperties(bag, QFont());
    loaded.setSurfaceSize(QSizeF(300, 300));
    loaded.Resize();
    EXPECT_EQ(loaded.ChartStyle(), 2);
    EXPECT_EQ(loaded.HouseNumber(), 9);
    EXPECT_EQ(loaded.LineWidth(), 3);
    EXPECT_EQ(loaded.BorderWidth(), 2);
    EXPECT_EQ(loaded.line(0).color, 0x0000FFu);
    EXPECT_EQ(loaded.square().color, 0x00FF00u);
    EXPECT_EQ(loaded.planetLabel(5).textColor, 0xFF0000u);
    EXPECT_EQ(loaded.numberLabel(5).textColor, 0x123456u);
    EXPECT_EQ(loaded.planetLabel(5).backColor, 0xFFFFFFu);
    EXPECT_EQ(loaded.CentrePic().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(loaded.InvisHouseNum());
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(loaded.numberLabel(i).visible) << i;
}

TEST(KundaliProperties, ZeroPenWidthsAreOne)
{
    KundaliModel chart;
    chart.InitProperties(QFont());
    // A width of zero is stored as 1. A negative width is kept as given and handed to Line8 (index
    // 7) with no error.
    chart.setBorderWidth(0);
    chart.setLineWidth(0);
    EXPECT_EQ(chart.BorderWidth(), 1);
    EXPECT_EQ(chart.LineWidth(), 1);
    EXPECT_EQ(chart.square().width, 1);
    chart.setLineWidth(-2); // stored and passed on; the layout goes on
    EXPECT_EQ(chart.LineWidth(), -2);
    EXPECT_EQ(chart.line(7).width, -2);
}

TEST(KundaliProperties, EverySetterNotifiesItsKey)
{
    KundaliModel chart;
    chart.InitProperties(QFont());
    QStringList heard;
    // PropertyChanged is a callback field that receives the key name. Each setter below must call
    // it exactly once, with its own key.
    chart.PropertyChanged = [&heard](const QString &key) { heard << key; };
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"BackColor", [&] { chart.setBackColor(1); }},
        {"ForeColor", [&] { chart.setForeColor(1); }},
        {"Enabled", [&] { chart.setEnabled(false); }},
        {"HouseFont", [&] { chart.setHouseFont(std::make_shared<QFont>()); }},
        {"PlanetFont", [&] { chart.setPlanetFont(std::make_shared<QFont>()); }},
        {"LineColor", [&] { chart.setLineColor(1); }},
        {"LineWidth", [&] { chart.setLineWidth(2); }},
        {"BorderWidth", [&] { chart.setBorderWidth(2); }},
        {"CentrePic", [&] { chart.setCentrePic(QImage()); }},
        {"HouseNumber", [&] { chart.setHouseNumber(3); }},
        {"TextColor", [&] { chart.setTextColor(1); }},
        {"ChartStyle", [&] { chart.setChartStyle(1); }},
        {"BorderColor", [&] { chart.setBorderColor(1); }},
        {"NumberColor", [&] { chart.setNumberColor(1); }},
    };
    for (const auto &[key, set] : cases) {
        heard.clear();
        set();
        EXPECT_EQ(heard, QStringList(QString::fromLatin1(key)));
    }
}

TEST(KundaliProperties, PlanetFontIsSharedAndShowsAtTheNextLayout)
{
    KundaliModel chart;
    chart.InitProperties(QFont(QStringLiteral("DejaVu Sans"), 9));
    chart.setSurfaceSize(QSizeF(300, 300));
    chart.Resize();
    // PlanetFont hands out the model's shared font, so edits through it change the model's font.
    // Labels keep the old size until the next Resize copies it in.
    chart.PlanetFont()->setPointSize(20);
    chart.PlanetFont()->setFamily(QStringLiteral("Liberation Sans"));
    EXPECT_EQ(chart.planetLabel(3).font.pointSize(), 9);
    chart.Resize();
    EXPECT_EQ(chart.planetLabel(3).font.pointSize(), 20);
    EXPECT_EQ(chart.planetLabel(3).font.family(), QStringLiteral("Liberation Sans"));
}

TEST(KundaliEvents, MousePositionsAreLogical)
{
    Kundali chart;
    chart.resize(200, 400);
    chart.show();
    QSignalSpy down(&chart, &Kundali::MouseDown);
    QSignalSpy up(&chart, &Kundali::MouseUp);
    QSignalSpy click(&chart, &Kundali::Click);
    // Pixel (31, 142.8) of a 200 x 400 chart is logical (155, 357).
    QTest::mousePress(&chart, Qt::LeftButton, Qt::ShiftModifier, QPoint(31, 143));
    // The first two MouseDown arguments are 1 and 1, for the left button and Shift. The last two
    // are the logical point: 31 / 200 * 1000 = 155 and 143 / 400 * 1000 = 357.5.
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down[0][0].toInt(), 1);
    EXPECT_EQ(down[0][1].toInt(), 1);
    EXPECT_NEAR(down[0][2].toFloat(), 155, 0.5);
    EXPECT_NEAR(down[0][3].toFloat(), 357.5, 0.5);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(31, 143));
    // Releasing the button emits MouseUp and Click once each.
    EXPECT_EQ(up.size(), 1);
    EXPECT_EQ(click.size(), 1);
}

TEST(KundaliEvents, KeysAndDoubleClickAreRelayed)
{
    Kundali chart;
    chart.resize(200, 200);
    chart.show();
    QSignalSpy keyDown(&chart, &Kundali::KeyDown);
    QSignalSpy keyPress(&chart, &Kundali::KeyPress);
    QSignalSpy dbl(&chart, &Kundali::DblClick);
    QTest::keyClick(&chart, Qt::Key_A);
    QTest::keyClick(&chart, Qt::Key_Return);
    // KeyDown carries key codes, 65 for A and 13 for Return, while KeyPress carries the character,
    // lower-case 'a' since no Shift was held.
    ASSERT_EQ(keyDown.size(), 2);
    EXPECT_EQ(keyDown[0][0].toInt(), 65);
    EXPECT_EQ(keyDown[1][0].toInt(), 13);
    ASSERT_GE(keyPress.size(), 1);
    EXPECT_EQ(keyPress[0][0].toInt(), int('a'));
    // North Indian: (50, 50) pixels is logical (250, 250), on no label.
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(dbl.size(), 1);
}

TEST(KundaliEvents, LabelsRelayNoDoubleClickAndNoMove)
{
    Kundali chart;
    chart.resize(200, 200);
    chart.show();
    QSignalSpy dbl(&chart, &Kundali::DblClick);
    QSignalSpy move(&chart, &Kundali::MouseMove);
    QSignalSpy click(&chart, &Kundali::Click);
    const QPoint inHouse1(100, 40); // logical (500, 200), inside lblPlanet(0)
    // A double click inside a planet label must not emit DblClick.
    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, inHouse1);
    EXPECT_EQ(dbl.size(), 0);
    QTest::mouseMove(&chart, inHouse1);
    // Moving within the label emits nothing, and moving to the empty point emits one MouseMove.
    QTest::mouseMove(&chart, QPoint(50, 50));
    EXPECT_EQ(move.size(), 1);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, inHouse1);
    EXPECT_GE(click.size(), 1); // clicks still come through
}

TEST(KundaliEvents, DisabledChartTakesNoInput)
{
    Kundali chart;
    chart.resize(200, 200);
    chart.show();
    // setEnabledState(false) stops clicks from emitting Click and makes Enabled report false.
    chart.setEnabledState(false);
    QSignalSpy click(&chart, &Kundali::Click);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(click.size(), 0);
    EXPECT_FALSE(chart.Enabled());

    // Switched off as a widget, it is saved as disabled and loads so.
    Kundali other;
    other.setEnabled(false);
    PropertyBag bag;
    other.WriteProperties(bag);
    Kundali loaded;
    // The widget's ReadProperties takes only the bag, and a widget disabled through setEnabled
    // loads back disabled.
    loaded.ReadProperties(bag);
    EXPECT_FALSE(loaded.Enabled());
}
