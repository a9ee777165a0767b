// Mouse input goes through the window, as the platform delivers it, so the
// window's own enter, leave and grab handling takes part.
#define QTEST_QPA_MOUSE_HANDLING
#include "controls/ImageButton.h"

#include "platform/Messages.h"
#include "platform/gui/PropertyBag.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The default size matches the button's 100 × 80 geometry, so a solid picture fills it and any
// sampled pixel shows its colour.
QPixmap solid(const QColor &c, QSize size = QSize(100, 80))
{
    QPixmap pm(size);
    pm.fill(c);
    return pm;
}

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(300, 200);
        btn = new ImageButton(&host);
        // The button sits at (50, 50) in a 300 × 200 host; other is a separate widget to move the
        // pointer onto when leaving the button.
        btn->setGeometry(50, 50, 100, 80);
        btn->SetNormalPic(normal);
        btn->SetHoverPic(hover);
        btn->SetDownPic(down);
        other = new QWidget(&host);
        other->setGeometry(200, 50, 60, 60);
        host.show();
        // Mouse events go through the window, so it must be exposed before any is sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Parks the pointer at host (5, 5), outside both children, before the log is connected, so
        // each test starts outside with an empty log.
        QTest::mouseMove(&host, QPoint(5, 5));
        // Each signal appends its name, so tests can check the exact order of events.
        QObject::connect(btn, &ImageButton::MouseIn, [this] { log << "MouseIn"; });
        QObject::connect(btn, &ImageButton::MouseOut, [this] { log << "MouseOut"; });
        QObject::connect(btn, &ImageButton::MouseMove, [this] { log << "MouseMove"; });
        QObject::connect(btn, &ImageButton::MouseDown, [this] { log << "MouseDown"; });
        QObject::connect(btn, &ImageButton::MouseUp, [this] { log << "MouseUp"; });
        QObject::connect(btn, &ImageButton::Click, [this] { log << "Click"; });
        QObject::connect(btn, &ImageButton::DblClick, [this] { log << "DblClick"; });
    }

    void TearDown() override
    {
        // Leave no button held for the next test.
        QTest::mouseMove(&host, QPoint(5, 5));
    }

    // Samples the centre pixel of a fresh render of the button.
    QColor onScreen() const { return btn->grab().toImage().pixelColor(50, 40); }

    void moveIn() { QTest::mouseMove(btn, QPoint(30, 30)); }

    QPixmap normal = solid(Qt::red);
    QPixmap hover = solid(Qt::green);
    QPixmap down = solid(Qt::blue);
    // Before the host: the button's last signals, as the host takes it
    // down, still write here.
    QStringList log;
    QWidget host;
    // btn and other are children of host, which deletes them.
    ImageButton *btn = nullptr;
    QWidget *other = nullptr;
};

TEST_F(ImageButtonTest, MovingInShowsTheHoverPicture)
{
    moveIn();
    // Entering reports the move first, then MouseIn; CurPicture 2 is the hover picture, green
    // here.
    EXPECT_EQ(log, (QStringList{"MouseMove", "MouseIn"}));
    EXPECT_TRUE(btn->MouseInside());
    EXPECT_EQ(btn->CurPicture(), 2);
    EXPECT_EQ(onScreen(), QColor(Qt::green));
}

TEST_F(ImageButtonTest, MovingOnInsideOnlyReportsTheMove)
{
    moveIn();
    log.clear();
    QTest::mouseMove(btn, QPoint(60, 40));
    // Further moves inside raise no second MouseIn.
    EXPECT_EQ(log, QStringList{"MouseMove"});
    EXPECT_EQ(btn->CurPicture(), 2);
}

TEST_F(ImageButtonTest, MovingOutShowsTheNormalPicture)
{
    moveIn();
    log.clear();
    QTest::mouseMove(other, QPoint(10, 10));
    // Leaving raises one MouseOut and returns to CurPicture 3, the normal picture.
    EXPECT_EQ(log.count("MouseOut"), 1);
    EXPECT_EQ(log.count("MouseIn"), 0);
    EXPECT_FALSE(btn->MouseInside());
    EXPECT_EQ(btn->CurPicture(), 3);
    EXPECT_EQ(onScreen(), QColor(Qt::red));
    log.clear();
    // Entering again after a MouseOut raises a fresh MouseIn.
    moveIn();
    EXPECT_EQ(log.count("MouseIn"), 1);
}

TEST_F(ImageButtonTest, PressAndReleaseClickOnce)
{
    moveIn();
    log.clear();
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(30, 30));
    // While the left button is held, CurPicture 1 shows the down picture.
    EXPECT_EQ(btn->CurPicture(), 1);
    EXPECT_EQ(onScreen(), QColor(Qt::blue));
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(btn->CurPicture(), 2);
    EXPECT_EQ(onScreen(), QColor(Qt::green));
    // The release goes back to hover because the pointer is still inside, and Click follows
    // MouseUp.
    EXPECT_EQ(log, (QStringList{"MouseDown", "MouseUp", "Click"}));
}

TEST_F(ImageButtonTest, ClickWithoutAMoveFirstStillClicksOnce)
{
    QSignalSpy clicks(btn, &ImageButton::Click);
    // A click with no earlier move still leaves the hover state behind, and a later move away
    // returns to the normal picture.
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(btn->CurPicture(), 2);
    QTest::mouseMove(other, QPoint(10, 10));
    EXPECT_EQ(btn->CurPicture(), 3);
}

TEST_F(ImageButtonTest, EveryPressOfADoubleClickClicksOnce)
{
    moveIn();
    QSignalSpy clicks(btn, &ImageButton::Click);
    QSignalSpy doubles(btn, &ImageButton::DblClick);
    // Each press of the pair raises Click, and the pair adds one DblClick.
    QTest::mouseDClick(btn, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ImageButtonTest, ReleaseAwayFromTheButtonIsNoClick)
{
    moveIn();
    QSignalSpy clicks(btn, &ImageButton::Click);
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(30, 30));
    // The release happens over other, outside the button, so it is no click and the button drops
    // back to the normal picture.
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(btn->MouseInside());
    EXPECT_EQ(btn->CurPicture(), 3);
}

TEST_F(ImageButtonTest, OnlyTheLeftButtonClicks)
{
    moveIn();
    QSignalSpy clicks(btn, &ImageButton::Click);
    // Any mouse button shows the down picture while held, but only the left one clicks.
    QTest::mousePress(btn, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(btn->CurPicture(), 1);
    QTest::mouseRelease(btn, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(btn->CurPicture(), 2);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ImageButtonTest, DraggingWithTheLeftButtonChangesNothing)
{
    moveIn();
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(30, 30));
    log.clear();
    // While the left button is held, the button keeps getting moves even from outside and stays in
    // its down, inside state.
    QTest::mouseMove(btn, QPoint(70, 40));
    QTest::mouseMove(btn, QPoint(140, 40)); // outside, still held
    EXPECT_EQ(log, (QStringList{"MouseMove", "MouseMove"}));
    EXPECT_TRUE(btn->MouseInside());
    EXPECT_EQ(btn->CurPicture(), 1);
    // Releases before the test ends so the press is not left held.
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(140, 40));
}

TEST_F(ImageButtonTest, HoverSameAsNormalRaisesNoMouseIn)
{
    // A hover picture equal to the normal one turns entering into a plain move: no MouseIn and no
    // hover state.
    btn->SetHoverPic(normal);
    moveIn();
    EXPECT_EQ(log, QStringList{"MouseMove"});
    EXPECT_FALSE(btn->MouseInside());
    EXPECT_EQ(btn->CurPicture(), 3);
}

TEST_F(ImageButtonTest, WithoutAHoverPictureNothingShowsWhileOver)
{
    // With a null hover picture, entering still raises MouseIn, but CurPicture becomes 0 and no
    // picture is drawn, so the centre is not red.
    btn->SetHoverPic(QPixmap());
    moveIn();
    EXPECT_EQ(log.count("MouseIn"), 1);
    EXPECT_EQ(btn->CurPicture(), 0);
    EXPECT_NE(onScreen(), QColor(Qt::red));
    QTest::mouseMove(other, QPoint(10, 10));
    EXPECT_EQ(log.count("MouseOut"), 1);
    EXPECT_EQ(btn->CurPicture(), 3);
}

TEST_F(ImageButtonTest, HoverSurvivesARepaint)
{
    moveIn();
    // repaint() paints at once; the paint must not reset the hover state.
    btn->repaint();
    EXPECT_EQ(btn->CurPicture(), 2);
    EXPECT_EQ(onScreen(), QColor(Qt::green));
}

TEST_F(ImageButtonTest, HidingTheWindowFromAClickEndsTheHover)
{
    // The host is hidden from inside the Click handler, while the release is still being handled.
    QObject::connect(btn, &ImageButton::Click, &host, [this] { host.hide(); });
    moveIn();
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(btn->MouseInside());
    EXPECT_EQ(btn->CurPicture(), 3);
    // Hiding ends the hover with one MouseOut, and the button shows the normal picture again once
    // it is visible.
    EXPECT_EQ(log.count("MouseOut"), 1);
    host.show();
    EXPECT_EQ(onScreen(), QColor(Qt::red));
}

TEST_F(ImageButtonTest, DisabledButtonTakesNoMouse)
{
    // Disabled, the button raises none of the logged signals and keeps its normal picture.
    btn->SetEnabled(false);
    EXPECT_FALSE(btn->Enabled());
    QSignalSpy clicks(btn, &ImageButton::Click);
    moveIn();
    QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(onScreen(), QColor(Qt::red));
}

TEST_F(ImageButtonTest, MousePositionsComeInTheButtonsScale)
{
    QSignalSpy moves(btn, &ImageButton::MouseMove);
    moveIn();
    ASSERT_GE(moves.count(), 1);
    // MouseMove carries x and y as its third and fourth arguments.
    EXPECT_FLOAT_EQ(moves.last().at(2).toFloat(), 30); // pixels by default
    btn->SetScaleWidth(1000);
    btn->SetScaleHeight(8);
    // Setting ScaleWidth and ScaleHeight switches ScaleMode to 0.
    EXPECT_EQ(btn->ScaleMode(), 0);
    QTest::mouseMove(btn, QPoint(50, 40));
    // ScaleWidth 1000 over 100 pixels is 10 units per pixel, so x 50 gives 500; ScaleHeight 8 over
    // 80 pixels turns y 40 into 4.
    EXPECT_FLOAT_EQ(moves.last().at(2).toFloat(), 500);
    EXPECT_FLOAT_EQ(moves.last().at(3).toFloat(), 4);
    btn->SetScaleMode(1); // twips
    QTest::mouseMove(btn, QPoint(10, 20));
    // Mode 1 is 15 units per pixel: x 10 gives 150, and the 100-pixel width gives a ScaleWidth of
    // 1500.
    EXPECT_FLOAT_EQ(moves.last().at(2).toFloat(), 150);
    EXPECT_FLOAT_EQ(btn->ScaleWidth(), 1500);
}

TEST_F(ImageButtonTest, StretchDrawsThePictureOverTheWholeButton)
{
    btn->SetNormalPic(solid(Qt::red, QSize(10, 10)));
    // Unstretched, the 10 × 10 picture does not reach the centre; stretched, it covers every pixel
    // up to the far corner (99, 79).
    EXPECT_NE(btn->grab().toImage().pixelColor(50, 40), QColor(Qt::red));
    btn->SetStretch(true);
    EXPECT_EQ(btn->grab().toImage().pixelColor(50, 40), QColor(Qt::red));
    EXPECT_EQ(btn->grab().toImage().pixelColor(99, 79), QColor(Qt::red));
}

TEST_F(ImageButtonTest, ResizeIsReported)
{
    QSignalSpy resized(btn, &ImageButton::Resize);
    btn->resize(120, 90);
    // One resize raises exactly one Resize.
    EXPECT_EQ(resized.count(), 1);
}

TEST(ImageButtonLoad, NothingShowsUntilTheFirstPaint)
{
    PropertyBag bag;
    bag.WriteProperty("NormalPic", solid(Qt::red));
    bag.WriteProperty("HoverPic", solid(Qt::green));
    ImageButton loaded;
    loaded.ReadProperties(bag);
    // Loading selects no picture; the first paint, brought on here by grab(), picks the normal
    // one.
    EXPECT_EQ(loaded.CurPicture(), 0);
    const QImage shot = loaded.grab().toImage();
    EXPECT_EQ(loaded.CurPicture(), 3);
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
}

TEST(ImageButtonLoad, DefaultsOfASavedInstanceWithoutKeys)
{
    ImageButton loaded;
    loaded.resize(40, 30);
    loaded.ReadProperties(PropertyBag());
    EXPECT_TRUE(loaded.NormalPic().isNull());
    EXPECT_TRUE(loaded.DownPic().isNull());
    EXPECT_TRUE(loaded.HoverPic().isNull());
    EXPECT_FALSE(loaded.Stretch());
    EXPECT_TRUE(loaded.ToolTip().isEmpty());
    // Without keys, the scale mode is 3 and ScaleWidth equals the widget's 40-pixel width.
    EXPECT_EQ(loaded.ScaleMode(), 3);
    EXPECT_FLOAT_EQ(loaded.ScaleWidth(), 40);
    EXPECT_EQ(loaded.MousePointer(), 0);
    EXPECT_TRUE(loaded.MouseIcon().isNull());
    EXPECT_EQ(loaded.CurPicture(), 0);
}

TEST(ImageButtonLoad, PropertiesSurviveASaveAndLoad)
{
    ImageButton saved;
    saved.SetNormalPic(solid(Qt::red));
    saved.SetDownPic(solid(Qt::blue));
    saved.SetHoverPic(solid(Qt::green));
    saved.SetStretch(true);
    saved.SetToolTip("Generate");
    saved.SetScaleWidth(2000);
    saved.SetScaleHeight(1500);
    saved.SetMouseIcon(solid(Qt::black, QSize(16, 16)));
    saved.SetMousePointer(99);
    PropertyBag bag;
    saved.WriteProperties(bag);
    // WriteProperties writes these keys in this order.
    EXPECT_EQ(bag.keys(), (QStringList{"NormalPic", "DownPic", "HoverPic", "Stretch", "ToolTip", "ScaleMode",
                                       "ScaleWidth", "ScaleHeight", "MousePointer", "MouseIcon"}));

    ImageButton loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.NormalPic().toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(loaded.DownPic().toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(loaded.HoverPic().toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_TRUE(loaded.Stretch());
    EXPECT_EQ(loaded.ToolTip(), "Generate");
    // Setting the scale sizes put ScaleMode at 0 before saving, and that value is what loads back.
    EXPECT_EQ(loaded.ScaleMode(), 0);
    EXPECT_FLOAT_EQ(loaded.ScaleWidth(), 2000);
    EXPECT_FLOAT_EQ(loaded.ScaleHeight(), 1500);
    EXPECT_EQ(loaded.MousePointer(), 99);
    // MousePointer 99 together with a saved icon shows that icon as a bitmap cursor.
    EXPECT_EQ(loaded.cursor().shape(), Qt::BitmapCursor);
}

TEST(ImageButtonLoad, SettersNotifyTheirKey)
{
    ImageButton b;
    struct Case {
        std::function<void()> act;
        QString key;
    };
    const Case cases[] = {
        {[&] { b.SetNormalPic(solid(Qt::red)); }, "NormalPic"},
        {[&] { b.SetDownPic(solid(Qt::red)); }, "DownPic"},
        {[&] { b.SetHoverPic(solid(Qt::red)); }, "HoverPic"},
        {[&] { b.SetStretch(true); }, "Stretch"},
        {[&] { b.SetToolTip("x"); }, "ToolTip"},
        {[&] { b.SetScaleMode(1); }, "ScaleMode"},
        {[&] { b.SetScaleWidth(10); }, "ScaleWidth"},
        {[&] { b.SetScaleHeight(10); }, "ScaleHeight"},
        {[&] { b.SetMousePointer(2); }, "MousePointer"},
        {[&] { b.SetMouseIcon(QPixmap()); }, "MouseIcon"},
    };
    // Each setter must raise exactly one PropertyChanged carrying its own key; a new spy for each
    // case keeps the counts apart.
    for (const Case &c : cases) {
        QSignalSpy spy(&b, &ImageButton::PropertyChanged);
        c.act();
        ASSERT_EQ(spy.count(), 1) << c.key.toStdString();
        EXPECT_EQ(spy.at(0).at(0).toString(), c.key);
    }
    QSignalSpy spy(&b, &ImageButton::PropertyChanged);
    // SetEnabled changes the button's state but raises no PropertyChanged.
    b.SetEnabled(false);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ImageButtonLoad, AboutShowsTheCredits)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink scoped(recorder);
    ImageButton b;
    b.About();
    // About must deliver one message to the recorder while the sink is in scope.
    EXPECT_EQ(recorder->messages.size(), 1u);
}

} // namespace
