#pragma once
// A date and an hh.mm time with its AM/PM pair, as the entry window keeps
// them: the time text is in 24-hour form and agrees with the option (PM from
// 12.00 on).
#include <QButtonGroup>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>

class BirthTime : public QObject {
    Q_OBJECT
public:
    // `accelerated` gives the options the captions "&AM" and "&PM".
    explicit BirthTime(QWidget *parent, bool accelerated = false);

    QLineEdit *time = nullptr; // "hh.mm"
    QRadioButton *am = nullptr;
    QRadioButton *pm = nullptr;

    // Leaving the box: the option follows the hour.
    void leave();
    // Selects AM (0) or PM (1); an option that was not selected runs its click.
    void select(int index);
    // A stored time shown as it is: the text, and the option of its half of
    // the day (0 AM, 1 PM) checked without the click, which would move the hour.
    void show(const QString &text, int index);
    // A click on AM or PM moves the hour into that half of the day. Hour
    // 24 is 00 of the next date and stays: it is already after midnight.
    void clickAm();
    void clickPm();

    // The time is invalid when the hours exceed 24, the minutes exceed 59,
    // or either is not a number (an unfilled mask too).
    static bool isInvalid(const QString &text);

private:
    QButtonGroup m_group;
};
