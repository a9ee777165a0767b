#include "muhurtha/clsMuhurtha.h"

#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "records/Common.h"
#include "records/clsPerson.h"

#include <cmath>

namespace {

// The minutes of an hh.mm value, read from its decimal text as the birth
// record writes it (6.3 gives 30, 6.05 gives 5), so that no binary fraction
// decides a minute.
int minutesPart(double hhmm) { return int(Num::roundHalfEven(Num::toDouble(GetDecimalPart(hhmm)) * 100)); }

int wholeMinutes(double hhmm) { return int(std::floor(hhmm)) * 60 + minutesPart(hhmm); }

void showProgress(int value)
{
    Progress &p = ProgressSink::current();
    p.setValue(value);
    p.yield();
}

} // namespace

void clsMuhurtha::CheckMuhurtha(const QString &name, const QString &category, const QDateTime &firstDay,
                                const QDateTime &lastDay, double timeStart, double timeEnd, clsPlanets &chart)
{
    setStartDate(firstDay);
    setEndDate(lastDay);
    setTimeStart(timeStart);
    setTimeEnd(timeEnd);
    m_IsMomentCheck = false;
    BeginSearch(name, category);
    InitMomentChart(chart);
    SearchRange();
    SelectBest();
}

void clsMuhurtha::CheckMuhuMoment(const QString &name, const QString &category, clsPlanets &chart)
{
    const QDateTime moment = chart.clsPerson().GetBirthDate();
    setStartDate(moment);
    setEndDate(moment);
    m_IsMomentCheck = true;
    BeginSearch(name, category);
    InitMomentChart(chart);
    EvaluateMoment();
    SelectBest();
}

void clsMuhurtha::BeginSearch(const QString &name, const QString &category)
{
    // The score rows and the unknown codes already shown belong to one search.
    m_Scores.clear();
    m_ReportedUnknown.clear();
    m_Sunrises.clear();
    LoadMuhu(FindMuhuCode(name, category));
    PrepareElements();
}

void clsMuhurtha::InitMomentChart(clsPlanets &chart)
{
    clsPerson &to = m_Planets->clsPerson();
    const clsPerson &from = chart.clsPerson();
    const QDate day = StartDate().date();
    to.setDay(day.day());
    to.setMonth(day.month());
    to.setYear(day.year());
    to.setHour(from.Hour());
    to.setMinutes(from.Minutes());
    to.setSeconds(from.seconds());
    to.setLatDeg(from.LatDeg());
    to.setLatMT(from.LatMT());
    to.setTextNS(from.TextNS());
    to.setLongDeg(from.LongDeg());
    to.setLongMT(from.LongMT());
    to.setTextEW(from.TextEW());
    to.setGMTDIFF(from.GMTDIFF());
    to.setPLOB(from.PLOB());
    to.setCountry(from.Country());
    m_Planets->Calculate();
}

int clsMuhurtha::DayCount() const { return int(StartDate().date().daysTo(EndDate().date())) + 1; }

void clsMuhurtha::SearchRange()
{
    // An empty span stores no sample, so the previous search's samples
    // cannot pass for this one's.
    m_Moments.clear();
    const int n = DayCount();
    if (n < 1)
        return;
    showProgress(0);
    clsPerson &person = m_Planets->clsPerson();
    const int lastMinute = wholeMinutes(TimeEnd());
    // Hour 24 of a date is the next date's midnight: a window typed to start
    // there would sample the next date in place of each day and end past the
    // span. It starts at the day's own midnight instead.
    const int firstMinute = ((wholeMinutes(TimeStart()) % (24 * 60)) + 24 * 60) % (24 * 60);
    const double start = firstMinute / 60 + (firstMinute % 60) / 100.0;
    for (int day = 1; day <= n; ++day) {
        double t = start;
        bool rolledOver = false;
        do {
            TakeSample(t);
            const QDate before = person.GetBirthDate().date();
            t = person.AddMinutes(150);
            rolledOver = before.daysTo(person.GetBirthDate().date()) >= 1;
        } while (!rolledOver && wholeMinutes(t) <= lastMinute);
        showProgress(int(float(day) / float(n) * 100.0f));
        if (!rolledOver)
            person.AddDays(1);
    }
}

void clsMuhurtha::EvaluateMoment()
{
    m_Moments.clear();
    showProgress(0);
    TakeSample(Num::toDouble(m_Planets->clsPerson().GetBirthTime()));
    showProgress(100);
}

void clsMuhurtha::TakeSample(double t)
{
    ResetScore();
    clsPerson &person = m_Planets->clsPerson();
    const int hour = int(std::floor(t));
    person.setHour(hour);
    person.setMinutes(minutesPart(t));
    person.setAMPM(hour >= 12 ? 2 : 1);
    m_Planets->Calculate();
    m_Moments.append(MuhuMoment{}); // the element evaluation writes its FructElems
    EvaluateElements();
    MuhuMoment &sample = m_Moments.last();
    sample.Date = person.GetBirthDate();
    sample.Score = MomentScore();
    sample.Time = person.GetBirthTime();
}
