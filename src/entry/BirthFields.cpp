/*
 * Keeps an hh.mm time box, written in 24-hour form, in step with an AM/PM option pair. The
 * constructor builds the masked box and the two options, with AM checked. A click on an option
 * moves the hour across noon. leave() picks the option from the typed hour, and show() sets the
 * text and option without moving the hour. isInvalid checks a masked text's hours and minutes.
 */
#include "entry/BirthFields.h"

#include "platform/Numbers.h"
#include "records/PersonChecks.h"

#include <cmath>

namespace {

// The number formed by the leading digits (14.30 reads 14.3); 0 when none.
double leadingNumber(const QString &text)
{
    int end = 0;
    bool dot = false;
    while (end < text.size() && (text[end].isDigit() || (!dot && text[end] == QLatin1Char('.')))) {
        dot = dot || text[end] == QLatin1Char('.');
        ++end;
    }
    // A text starting with a dot or a mask blank gives 0, which leave() takes as AM.
    return end == 0 || !text[0].isDigit() ? 0 : Num::toDouble(text.left(end));
}

} // namespace

BirthTime::BirthTime(QWidget *parent, bool accelerated) : QObject(parent)
{
    time = new QLineEdit(parent);
    time->setInputMask(QStringLiteral("99.99;_"));
    time->setFixedWidth(60);
    am = new QRadioButton(accelerated ? QStringLiteral("&AM") : QStringLiteral("AM"), parent);
    pm = new QRadioButton(accelerated ? QStringLiteral("&PM") : QStringLiteral("PM"), parent);
    am->setChecked(true); // an empty time is the start of the day
    m_group.addButton(am, 0);
    m_group.addButton(pm, 1);
    connect(am, &QRadioButton::clicked, this, &BirthTime::clickAm);
    connect(pm, &QRadioButton::clicked, this, &BirthTime::clickPm);
}

void BirthTime::leave()
{
    // "12.30" reads 12.3 and selects PM, whose click leaves hour 12 as it is.
    select(leadingNumber(time->text()) < 12 ? 0 : 1);
}

void BirthTime::select(int index)
{
    QRadioButton *button = index == 0 ? am : pm;
    // An option already checked runs no click, so the hour is never moved twice.
    if (button->isChecked())
        return;
    button->setChecked(true);
    index == 0 ? clickAm() : clickPm();
}

void BirthTime::show(const QString &text, int index)
{
    time->setText(text);
    (index == 0 ? am : pm)->setChecked(true);
}

void BirthTime::clickAm()
{
    const QString t = time->displayText(); // unfilled positions stay in place
    bool ok = false;
    const long long h = Num::toLong(t.left(2), &ok);
    // For example, 15.20 becomes 03.20; hour 24 fails the range and stays.
    if (ok && h >= 12 && h < 24)
        time->setText(QStringLiteral("%1.%2").arg(h - 12, 2, 10, QLatin1Char('0')).arg(t.right(2)));
}

void BirthTime::clickPm()
{
    const QString t = time->displayText();
    bool ok = false;
    const long long h = Num::toLong(t.left(2), &ok);
    // For example, 09.05 becomes 21.05; hours already 12 or more stay.
    if (ok && h < 12)
        time->setText(QStringLiteral("%1.%2").arg(h + 12, 2, 10, QLatin1Char('0')).arg(t.right(2)));
}

bool BirthTime::isInvalid(const QString &text)
{
    bool okH = false, okM = false;
    const QString hh = text.left(2), mm = text.right(2);
    // An unfilled part gives 0 but leaves its ok flag false, so the text is invalid.
    const double h = hh.contains(QLatin1Char('_')) ? 0 : Num::toDouble(hh, &okH);
    const double m = mm.contains(QLatin1Char('_')) ? 0 : Num::toDouble(mm, &okM);
    // Whole numbers as the mask gives them; the range is the one an imported person is held to.
    return !okH || !okM || h != std::trunc(h) || m != std::trunc(m) || h > 24 || m > 59
           || !PersonChecks::Time(int(h), int(m));
}
