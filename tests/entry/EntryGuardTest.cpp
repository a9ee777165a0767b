#include "calc/CalcErrors.h"
#include "entry/FieldGuard.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

struct Raised {
    const char *name;
    std::function<void()> raise;
    QString shown;
};

const Raised kRaised[] = {
    {"Database", [] { throw DatabaseError(QStringLiteral("No current record.")); }, QStringLiteral("No current record.")},
    {"Subscript", [] { throw SubscriptError(QStringLiteral("Subscript out of range: 27")); },
     QStringLiteral("Subscript out of range: 27")},
    {"Domain", [] { throw CalcDomainError(QStringLiteral("Overflow: arc sine of 2")); },
     QStringLiteral("Overflow: arc sine of 2")},
    {"PlainStd", [] { throw std::runtime_error("bad_alloc"); }, QStringLiteral("bad_alloc")},
};

void expectShown(const Messages::Recorder &recorder, const QString &text)
{
    ASSERT_EQ(recorder.messages.size(), 1u);
    const Messages::Message &m = recorder.messages.front();
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.title, QStringLiteral("An Error Occurred"));
    EXPECT_EQ(m.icon, Messages::Icon::Warning);
}

// Whatever a handler of the entry window raises is shown, never thrown
// into the event loop.
TEST(EntryGuard, AHandlerErrorOfEveryKindIsShown)
{
    for (const Raised &r : kRaised) {
        SCOPED_TRACE(r.name);
        auto recorder = std::make_shared<Messages::Recorder>();
        Messages::ScopedSink sink(recorder);
        Guarded(r.raise);
        expectShown(*recorder, r.shown);
    }
}

TEST(EntryGuard, AKeyWhoseHandlingFailsIsSwallowedAndTheErrorShown)
{
    for (const Raised &r : kRaised) {
        SCOPED_TRACE(r.name);
        auto recorder = std::make_shared<Messages::Recorder>();
        Messages::ScopedSink sink(recorder);
        QLineEdit field;
        WatchKeys(&field, [&](QKeyEvent *) -> bool {
            r.raise();
            return false;
        });
        QTest::keyClick(&field, Qt::Key_A);
        EXPECT_EQ(field.text(), QString());
        expectShown(*recorder, r.shown);
    }
}

// A field is checked when the focus has left it: one the focus came back
// to before its leaving was handled (a command moved the focus away and
// the next put it back) is checked when it is left again, once.
TEST(EntryGuard, AFieldTheFocusCameBackToIsNotCheckedUntilItIsLeft)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    int checks = 0;
    FieldGuard::watch(field, {{}, [&] { return ++checks, false; }, {}, false});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Away and back, with no event handled between.
    other->setFocus(Qt::OtherFocusReason);
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(checks, 0);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(checks, 1);
}

} // namespace
