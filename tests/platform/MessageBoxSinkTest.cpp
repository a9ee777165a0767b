#include "platform/gui/MessageBoxSink.h"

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
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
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
        Press press(c.press);
        const Messages::Answer a = sink.show({QStringLiteral("Do you really want to exit?"),
                                              QStringLiteral("Exit program?"), c.buttons, Messages::Icon::Question});
        EXPECT_EQ(a, c.answer);
        EXPECT_EQ(press.title.toStdString(), "Exit program?");
        EXPECT_EQ(press.text.toStdString(), "Do you really want to exit?");
    }
}

} // namespace
