/*
 * Drives the message box sink through real modal dialogs, and checks the queue that holds notices
 * back. A Press object watches for the modal box and clicks a chosen button, so each blocking show
 * returns the answer that button maps to. The held-back test sends messages to a recorder instead
 * of a screen. It checks that notices wait for the end of a HeldBack scope while questions go at
 * once.
 */
#include "platform/gui/MessageBoxSink.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Presses `button` in the message box once it is up, noting its texts.
struct Press {
    QMessageBox::StandardButton button;
    QString title, text;
    QTimer timer;
    explicit Press(QMessageBox::StandardButton b) : button(b)
    {
        // Polls every 5 ms because show blocks in the box's modal loop. The timer still fires
        // inside that loop, and the box may not be up yet at the first tick.
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // Stopped before the click, so the box is pressed once and no later modal widget
                // is touched by this timer.
                timer.stop();
                title = box->windowTitle();
                text = box->text();
                box->button(button)->click();
            }
        });
        timer.start();
    }
};

TEST(MessageBoxSink, ShowsTheMessageAndGivesTheAnswer)
{
    MessageBoxSink sink;
    const struct {
        Messages::Buttons buttons;
        QMessageBox::StandardButton press;
        Messages::Answer answer;
    } cases[] = {
        {Messages::Buttons::Ok, QMessageBox::Ok, Messages::Answer::Ok},
        {Messages::Buttons::YesNo, QMessageBox::Yes, Messages::Answer::Yes},
        {Messages::Buttons::YesNo, QMessageBox::No, Messages::Answer::No},
        {Messages::Buttons::OkCancel, QMessageBox::Cancel, Messages::Answer::Cancel},
    };
    for (const auto &c : cases) {
        // Made before show, which does not return until the button is clicked.
        Press press(c.press);
        // The first text is the message body and the second is the window title, as the two checks
        // below show.
        const Messages::Answer a = sink.show({QStringLiteral("Do you really want to exit?"),
                                              QStringLiteral("Exit program?"), c.buttons, Messages::Icon::Question});
        EXPECT_EQ(a, c.answer);
        EXPECT_EQ(press.title.toStdString(), "Exit program?");
        EXPECT_EQ(press.text.toStdString(), "Do you really want to exit?");
    }
}

} // namespace

// Notices shown while a change holds a lock wait for its end, in order;
// a question is asked at once.
TEST(HeldBackTest, NoticesComeAtTheEndInOrderAndQuestionsAtOnce)
{
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    {
        const Messages::HeldBack held;
        Messages::show(QStringLiteral("first"), QStringLiteral("T"));
        EXPECT_TRUE(Messages::ask(QStringLiteral("asked"), QStringLiteral("T")));
        Messages::show(QStringLiteral("second"), QStringLiteral("T"), Messages::Buttons::Ok, Messages::Icon::Warning);
        // Only the question has reached the recorder so far; both notices still wait.
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].text, QStringLiteral("asked"));
    }
    ASSERT_EQ(recorder->messages.size(), 3u);
    EXPECT_EQ(recorder->messages[1].text, QStringLiteral("first"));
    EXPECT_EQ(recorder->messages[2].text, QStringLiteral("second"));
    EXPECT_EQ(recorder->messages[2].icon, Messages::Icon::Warning);
    // The sink it replaced is in use again.
    Messages::show(QStringLiteral("after"), QStringLiteral("T"));
    EXPECT_EQ(recorder->messages.size(), 4u);
}
