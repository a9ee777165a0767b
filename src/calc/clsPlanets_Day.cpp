// Day length, the Sun's entries, date arithmetic, sunrise and sunset, and the
// divisions of the day built on them.
#include "calc/CalcErrors.h"
#include "calc/DayDivisions.h"
#include "calc/SunRise.h"
#include "calc/TextLookup.h"
#include "calc/clsGochara.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "records/clsPerson.h"

#include <cmath>

namespace {

int weekdayOf(const QDateTime &d) { return d.date().dayOfWeek() % 7 + 1; }

QString noHorizonCrossing(bool sunset)
{
    return sunset ? QStringLiteral("No sunset found for this date and place.")
                  : QStringLiteral("No sunrise found for this date and place.");
}

} // namespace

// ---- Day length and the Sun's entries ----------------------------------------

bool clsPlanets::DayBirth()
{
    const double t = Num::toDouble(clsPerson().GetBirthTime());
    return SunRiseTime() < t && t < SunSetTime();
}

double clsPlanets::DayDuration() { return dayOfBirth().dayLength(); }

int clsPlanets::FirstDayOfMonth()
{
    const double target = std::trunc(LysPlnt(PlanetIndex::Sun) / 30) * 30;
    clsGochara finder;
    const auto entry = finder.Gochara(PlanetIndex::Sun, target, 1, *this);
    return weekdayOf(entry->clsPerson().GetBirthDate());
}

int clsPlanets::FirstDayOfYear()
{
    // The estimate falls a few days short of the Sun's entry into Aries;
    // the walk below only steps backwards from it.
    const long long k = Num::roundHalfEven(LysPlnt(PlanetIndex::Sun) * 360 / 365.2564);
    const QDate d = clsPerson().GetBirthDate().date().addDays(-k);

    clsPlanets copy;
    ::clsPerson &from = clsPerson();
    ::clsPerson &to = copy.clsPerson();
    to.setHour(from.Hour());
    to.setMinutes(from.Minutes());
    to.setAMPM(from.AMPM());
    to.setPlace(from.place(), ::clsPerson::PlaceCopy::WithoutTimeCorrection);
    to.setDay(d.day());
    to.setMonth(d.month());
    to.setYear(d.year());
    copy.Calculate();

    // A year and a day of steps at most, so a record that cannot reach the
    // entry ends instead of walking on for ever.
    for (int guard = 0; guard < 366 + 48; ++guard) {
        const double s = copy.LysPlnt(PlanetIndex::Sun);
        if ((s > 0 && s <= 0.5) || (s >= 359.5 && s <= 360))
            break;
        if (s >= 1)
            to.AddDays(-1);
        else
            to.AddMinutes(-60);
        copy.Calculate();
    }
    // The walk stops up to half a degree (half a day) after the entry, which
    // can be the next date; the finder takes it back to the entry itself.
    clsGochara finder;
    const auto entry = finder.Gochara(PlanetIndex::Sun, 0, 1, copy);
    return weekdayOf(entry->clsPerson().GetBirthDate());
}

int clsPlanets::MaxDayInMonth(int month, int year) const
{
    if (month < 1 || month > 12)
        return 0;
    return QDate(year, month, 1).daysInMonth();
}

double clsPlanets::LTCorrection()
{
    ::clsPerson &r = clsPerson();
    // The zone meridian in arc-minutes: 15 for each minute of time.
    const double z = r.place().gmtMinutes * 15.0;
    const double deg = Num::toDouble(r.LongDeg());
    const double min = Num::toDouble(r.LongMT());
    double d = 0;
    if (r.TextEW().trimmed().toUpper() == QLatin1String("E"))
        d = std::fabs(std::fabs(deg * 60) + min - z);
    else
        d = z + deg * 60 + min;
    const double x = d * 4 / 60; // minutes of time
    long long minutes = static_cast<long long>(std::trunc(x));
    long long seconds = Num::roundHalfEven((x - minutes) * 60);
    if (seconds >= 60) {
        ++minutes;
        seconds -= 60;
    }
    // Seconds as two decimals, so 21 minutes 5 seconds read 21.05.
    return minutes + seconds / 100.0;
}

void clsPlanets::AddDaysToDOB(qint16 n)
{
    // The record's own day arithmetic crosses any number of month ends.
    clsPerson().AddDays(n);
}

QDateTime clsPlanets::DateAddEx(const QString &interval, double number, const QDateTime &date) const
{
    const long long n = static_cast<long long>(std::trunc(number));
    const QString unit = interval.trimmed().toLower();
    if (unit == QLatin1String("yyyy"))
        return date.addYears(int(n));
    if (unit == QLatin1String("q"))
        return date.addMonths(int(n * 3));
    if (unit == QLatin1String("m"))
        return date.addMonths(int(n));
    if (unit == QLatin1String("d") || unit == QLatin1String("y") || unit == QLatin1String("w"))
        return date.addDays(n);
    if (unit == QLatin1String("ww"))
        return date.addDays(n * 7);
    if (unit == QLatin1String("h"))
        return date.addSecs(n * 3600);
    if (unit == QLatin1String("n"))
        return date.addSecs(n * 60);
    if (unit == QLatin1String("s"))
        return date.addSecs(n);
    throw ConversionError{QStringLiteral("Invalid procedure call: interval \"%1\"").arg(interval)};
}

QDateTime clsPlanets::AddDecValToDate(const QDateTime &date, double x, int unit) const
{
    // Each unit adds its whole part and hands the fraction down to the next
    // smaller one; the fraction of a second is dropped.
    struct Step { int unit; const char *interval; double next; };
    static const Step steps[] = {
        {1, "yyyy", 365.2564}, {3, "d", 24}, {4, "h", 60}, {5, "n", 60}, {6, "s", 0},
    };
    QDateTime result = date;
    bool started = false;
    for (const Step &s : steps) {
        if (s.unit == unit)
            started = true;
        if (!started)
            continue;
        const double whole = std::trunc(x);
        result = DateAddEx(QString::fromLatin1(s.interval), whole, result);
        x = (x - whole) * s.next;
    }
    return result;
}

// ---- Sunrise, sunset and night ----------------------------------------------

double clsPlanets::horizonCrossing(bool sunset)
{
    const QDate date = clsPerson().GetBirthDate().date();
    const SunTimes times = SunTimesOfDate(*this, date);
    // The sunset of the divisions is the end of the daytime the sunrise
    // opens; past midnight it reads as 24 hours and more.
    const std::optional<QDateTime> moment = sunset ? times.daytimeEnd : times.rise;
    // Polar day or night: say so rather than hand on a time that is none.
    if (!moment)
        throw CalcDomainError{noHorizonCrossing(sunset)};
    const qint64 minutes = QDateTime(date, QTime(0, 0), Qt::UTC).secsTo(*moment) / 60;
    return double(minutes / 60) + double(minutes % 60) / 100;
}

double clsPlanets::SunRiseTime()
{
    if (m_sunRise == 0)
        m_sunRise = horizonCrossing(false);
    return m_sunRise;
}

double clsPlanets::SunSetTime()
{
    if (m_sunSet == 0)
        m_sunSet = horizonCrossing(true);
    return m_sunSet;
}

double clsPlanets::NightDuration()
{
    if (m_nightLength == 0) {
        double rise = SunRiseTime();
        if (Num::toDouble(clsPerson().Hour()) >= 12) {
            // The night after an afternoon or evening ends at the next
            // morning's sunrise.
            const QDate next = clsPerson().GetBirthDate().date().addDays(1);
            const std::optional<QDateTime> morning = SunriseOfDate(*this, next);
            if (!morning)
                throw CalcDomainError{noHorizonCrossing(false)};
            rise = morning->time().hour() + morning->time().minute() / 100.0;
        }
        m_nightLength = std::fabs(DayDivisions::MinToDec(rise) + 24
                                  - DayDivisions::MinToDec(SunSetTime()));
    }
    return m_nightLength;
}

DayDivisions::Day clsPlanets::dayOfBirth()
{
    DayDivisions::Day day;
    day.sunrise = SunRiseTime();
    day.sunset = SunSetTime();
    return day;
}

// ---- Divisions of the day ----------------------------------------------------

int clsPlanets::GetChogadiyaType(int n, int weekday) const
{
    return DayDivisions::ChogadiyaType(n, weekday);
}

double clsPlanets::GetChogadiyaSpan(int n) { return DayDivisions::ChogadiyaSpan(dayOfBirth(), n); }

double clsPlanets::GetChogadiyaStart(int n) { return DayDivisions::ChogadiyaStart(dayOfBirth(), n); }

QString clsPlanets::GetChowGadiyaName(int n) const
{
    static const char *const keys[] = {"Udveg", "Chara", "Laabh", "Amrit", "Kaal", "Shubh", "Rog"};
    const QString head = (n >= 1 && n <= 7) ? QString::fromLatin1(keys[n - 1]) : QString();
    return TextLookup::GetHeadValue(GetTxtDB(), TextTableKind::CNVT, head, QStringLiteral("Chowgadiya")).toString();
}

double clsPlanets::GetHoraStart(int n) { return DayDivisions::HoraStart(dayOfBirth(), n); }

int clsPlanets::GetHoraType(int n, int weekday) const { return DayDivisions::HoraType(n, weekday); }

QString clsPlanets::GetHoraName(int n) const
{
    if (n < 1 || n > 7)
        return QString();
    return TextLookup::GetHeadValue(GetTxtDB(), TextTableKind::CNVT, QString::number(n), QStringLiteral("Hora"))
        .toString();
}

int clsPlanets::GetDayHora(int n) const { return (n >= 1 && n <= 7) ? n : 0; }

double clsPlanets::GetRahuKaalSpanToday() { return dayOfBirth().eighth(); }

double clsPlanets::GetRahuKaalStartToday()
{
    return DayDivisions::RahuKaalStart(dayOfBirth(), clsPerson().WeekDayOfBirth());
}

double clsPlanets::GetEvilMuhurthaStart(int kind)
{
    return DayDivisions::EvilMuhurthaStart(dayOfBirth(), kind, clsPerson().WeekDayOfBirth());
}

double clsPlanets::GetMuhurthaLength() { return dayOfBirth().eighth(); }
