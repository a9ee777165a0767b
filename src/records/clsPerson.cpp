#include "records/clsPerson.h"

#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"

#include <QTimeZone>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const QString kTable = QStringLiteral("Person");
const QString kPersonList = QStringLiteral("qryPersonName");

long long whole(double v, long long lo, long long hi)
{
    if (!std::isfinite(v) || v < double(lo) - 0.5 || v > double(hi) + 0.5)
        throw ConversionError{QStringLiteral("Overflow")};
    return Num::roundHalfEven(v);
}

int toInt32(double v)
{
    return int(whole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int16_t toInt16(double v)
{
    return std::int16_t(whole(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

double number(const QString &text)
{
    bool ok = false;
    const double v = Num::toDouble(text, &ok);
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(text)};
    return v;
}

// Runs `change` of the person list's current row. A row another copy
// changed since it was read is not changed; the list has read what is
// stored now, and `show` reads the row under the same key into the record.
// A row the record cannot read leaves the list on no row, so that no later
// save reaches a row the record does not show.
void changeShownRow(RecordSet &rs, const std::function<void()> &change,
                    const std::function<void(const RecordSet &)> &show)
{
    try {
        change();
    } catch (const DatabaseError &e) {
        if (e.cause() != DatabaseError::Cause::RowChanged)
            throw;
        try {
            if (rs.hasCurrent())
                show(rs);
        } catch (...) {
            rs.moveFirst();
            rs.movePrevious();
        }
        throw;
    }
}

// A stored value named in a message.
QString storedText(const QVariant &v) { return v.isNull() ? QStringLiteral("(empty)") : v.toString(); }

// A column value as text; null reads as empty.
QString columnText(const RecordSet &rs, const QString &column)
{
    const QVariant v = rs.field(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return Num::plain(v.toDouble());
    return v.toString();
}

// Day, month and year as a date, months past 12 rolling into the next year
// and days past the month's end into the next month.
QDate dateSerial(long long y, long long m, long long d)
{
    const long long m0 = m - 1;
    const long long yy = y + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    const int mm = int(((m0 % 12) + 12) % 12) + 1;
    if (yy < std::numeric_limits<int>::min() || yy > std::numeric_limits<int>::max())
        throw ConversionError{QStringLiteral("Overflow")};
    const QDate first(int(yy), mm, 1);
    if (!first.isValid())
        throw ConversionError{QStringLiteral("Type mismatch: %1/%2/%3").arg(d).arg(m).arg(y)};
    return first.addDays(d - 1);
}

// Division rounding down, for negative hours and minutes too.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// hh.mm as the number nearest its decimal text (1:14 gives exactly 1.14).
double hhmm(int hour, int minutes) { return (hour * 100.0 + minutes) / 100.0; }

// Decimal hours, as a chart hands them, to whole minutes. A day either way is
// more than any zone or correction; past it the number is no difference.
int minutesOfHours(double hours)
{
    if (!std::isfinite(hours) || std::fabs(hours) > 24)
        throw ConversionError{QStringLiteral("Overflow")};
    return int(Num::roundHalfEven(hours * 60));
}

} // namespace

// ------------------------------------------------------------------ fields

QString clsPerson::GMTDIFF() const { return Place::gmtText(m_f.GmtMinutes); }

void clsPerson::setGMTDIFF(const QString &v)
{
    const auto minutes = Place::readGmt(v);
    if (!minutes)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(v)};
    m_f.GmtMinutes = *minutes;
}

void clsPerson::setGMTDIFF(double hours) { m_f.GmtMinutes = minutesOfHours(hours); }

QString clsPerson::Name() const { return m_f.Name.trimmed(); }
void clsPerson::setName(const QString &v) { m_f.Name = v; }

QString clsPerson::Sex() const { return QString::number(m_f.Sex); }
void clsPerson::setSex(double v) { m_f.Sex = toInt16(v); }
void clsPerson::setSex(const QString &v) { setSex(number(v)); }

QString clsPerson::Day() const { return TwoDigits(carried().day); }
void clsPerson::setDay(double v) { setMomentField(m_f.Day, toInt32(v)); }
void clsPerson::setDay(const QString &v) { setDay(number(v)); }

QString clsPerson::Month() const { return TwoDigits(carried().month); }
void clsPerson::setMonth(double v) { setMomentField(m_f.Month, toInt32(v)); }
void clsPerson::setMonth(const QString &v) { setMonth(number(v)); }

QString clsPerson::Year() const { return QString::number(carried().year); }
void clsPerson::setYear(double v) { setMomentField(m_f.Year, toInt32(v)); }
void clsPerson::setYear(const QString &v) { setYear(number(v)); }

QString clsPerson::Hour() const { return QString::number(carried().hour); }
void clsPerson::setHour(double v) { setMomentField(m_f.Hour, toInt32(v)); }
void clsPerson::setHour(const QString &v) { setHour(number(v)); }

QString clsPerson::Minutes() const { return QString::number(m_f.Minutes); }
void clsPerson::setMinutes(double v) { m_f.Minutes = toInt32(v); }
void clsPerson::setMinutes(const QString &v) { setMinutes(number(v)); }

QString clsPerson::seconds() const { return QString::number(m_f.seconds); }
void clsPerson::setSeconds(double v) { m_f.seconds = toInt32(v); }
void clsPerson::setSeconds(const QString &v) { setSeconds(number(v)); }

// The half of the day of the moment held: an hour carried into another
// date takes the half of the hour it became.
QString clsPerson::AMPM() const { return QString::number(carried().ampm); }
void clsPerson::setAMPM(double v) { m_f.AMPM = toInt16(v); }
void clsPerson::setAMPM(const QString &v) { setAMPM(number(v)); }

QString clsPerson::Country() const { return m_f.Country.trimmed(); }
void clsPerson::setCountry(const QString &v) { m_f.Country = v; }

QString clsPerson::LatDeg() const { return QString::number(m_f.LatDeg); }
void clsPerson::setLatDeg(double v) { m_f.LatDeg = toInt32(v); }
void clsPerson::setLatDeg(const QString &v) { setLatDeg(number(v)); }

QString clsPerson::LatMT() const { return QString::number(m_f.LatMT); }
void clsPerson::setLatMT(double v) { m_f.LatMT = toInt32(v); }
void clsPerson::setLatMT(const QString &v) { setLatMT(number(v)); }

QString clsPerson::TextNS() const { return m_f.TextNS.trimmed(); }
void clsPerson::setTextNS(const QString &v) { m_f.TextNS = v.toUpper(); }

QString clsPerson::LongDeg() const { return QString::number(m_f.LongDeg); }
void clsPerson::setLongDeg(double v) { m_f.LongDeg = toInt32(v); }
void clsPerson::setLongDeg(const QString &v) { setLongDeg(number(v)); }

QString clsPerson::LongMT() const { return QString::number(m_f.LongMT); }
void clsPerson::setLongMT(double v) { m_f.LongMT = toInt32(v); }
void clsPerson::setLongMT(const QString &v) { setLongMT(number(v)); }

QString clsPerson::TextEW() const { return m_f.TextEW.trimmed(); }
void clsPerson::setTextEW(const QString &v) { m_f.TextEW = v.toUpper(); }

QString clsPerson::PLOB() const { return m_f.PLOB.trimmed(); }
void clsPerson::setPLOB(const QString &v) { m_f.PLOB = v; }

QString clsPerson::TimeCorr() const { return Place::gmtText(m_f.TimeCorrMinutes); }

void clsPerson::setTimeCorr(const QString &v)
{
    const auto minutes = Place::readTimeCorr(QVariant(v));
    if (!minutes)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(v)};
    m_f.TimeCorrMinutes = *minutes;
}

void clsPerson::setTimeCorr(double hours) { m_f.TimeCorrMinutes = minutesOfHours(hours); }

int clsPerson::TimeCorrInde() const { return m_f.TimeCorrInde; }
void clsPerson::setTimeCorrInde(double v) { m_f.TimeCorrInde = toInt32(v); }
void clsPerson::setTimeCorrInde(const QString &v) { setTimeCorrInde(number(v)); }

// ------------------------------------------------------- hour 24 and beyond

// The round trip through universal time at local midnight gives hour 24 of
// the earlier date; it is the same instant as 00:00 of the next date, and
// reading it that way keeps weekdays and texts on the right day. The one
// carry of every record and row (BirthMoment) takes the half of the day
// along.
BirthMoment clsPerson::carried() const
{
    return BirthMoment{m_f.Year, m_f.Month, m_f.Day, m_f.Hour, m_f.Minutes, m_f.AMPM}.carried();
}

// A record that holds an hour past its day (24.30 of 4 March, as a box
// gives it) holds the moment it names, 00.30 of 5 March, whose half of the
// day the carry gave, not a caller. A setter changes that moment, the one
// the getters show, so that what is set reads back: setDay(10) gives 00.30
// of the 10th, not of the 11th, and an hour of 24 set after it is again
// hour 24 of that date, carried as BirthMoment carries it. The moment
// produced takes its own half (setHour(13) gives 13.30 PM), where the
// record had one; a record within its day keeps the half its caller gave.
bool clsPerson::outsideDay() const { return m_f.Hour < 0 || m_f.Hour > 23; }

void clsPerson::setMomentField(int &field, int value)
{
    const bool heldCarry = outsideDay();
    applyCarry();
    field = value;
    if (heldCarry)
        halfOfHour();
}

void clsPerson::halfOfHour()
{
    if (m_f.AMPM != 0 && !outsideDay())
        m_f.AMPM = m_f.Hour >= 12 ? 2 : 1;
}

void clsPerson::applyCarry()
{
    const BirthMoment m = carried();
    m_f.Year = m.year;
    m_f.Month = m.month;
    m_f.Day = m.day;
    m_f.Hour = m.hour;
    m_f.AMPM = std::int16_t(m.ampm);
}

QDate clsPerson::calendarDate() const
{
    const BirthMoment m = carried();
    const QDate date(m.year, m.month, m.day);
    if (!date.isValid())
        throw ConversionError{QStringLiteral("Type mismatch: %1/%2/%3").arg(m.day).arg(m.month).arg(m.year)};
    return date;
}

// ------------------------------------------------------- place and moment

double clsPerson::Latitude() const { return hhmm(m_f.LatDeg, m_f.LatMT); }
double clsPerson::Longitude() const { return hhmm(m_f.LongDeg, m_f.LongMT); }

QDateTime clsPerson::GetBirthDate() const
{
    // A fixed zone, so no daylight-saving rule of this computer shifts the
    // record's own wall-clock time.
    const BirthMoment m = carried();
    const QDateTime start(calendarDate(), QTime(0, 0), Qt::UTC);
    return start.addSecs(qint64(m.hour) * 3600 + qint64(m.minutes) * 60);
}

int clsPerson::WeekDayOfBirth() const { return calendarDate().dayOfWeek() % 7 + 1; }

QString clsPerson::GetBirthTime() const
{
    const BirthMoment m = carried();
    // Written once per search sample: the usual hours and minutes in one piece.
    if (m.hour >= 0 && m.hour < 100 && m.minutes >= 0 && m.minutes < 100) {
        const char text[5] = {char('0' + m.hour / 10), char('0' + m.hour % 10), '.', char('0' + m.minutes / 10),
                              char('0' + m.minutes % 10)};
        return QString::fromLatin1(text, 5);
    }
    return TwoDigits(m.hour) + QLatin1Char('.') + TwoDigits(m.minutes);
}

double clsPerson::GetBirthDecimalTime() const
{
    const BirthMoment m = carried();
    const long long hundredths = Num::roundHalfEven(m.minutes * 100.0 / 60.0);
    // The number of the "hh.hh" text: one division of whole numbers rounds
    // as reading the text does, without writing it at every moment.
    return double(m.hour * 100LL + hundredths) / 100.0;
}

Place clsPerson::place() const
{
    Place p;
    p.city = m_f.PLOB;
    p.country = m_f.Country;
    p.latDeg = m_f.LatDeg;
    p.latMin = m_f.LatMT;
    p.ns = m_f.TextNS.trimmed().isEmpty() ? QLatin1Char('N') : m_f.TextNS.trimmed().at(0).toUpper();
    p.longDeg = m_f.LongDeg;
    p.longMin = m_f.LongMT;
    p.ew = m_f.TextEW.trimmed().isEmpty() ? QLatin1Char('E') : m_f.TextEW.trimmed().at(0).toUpper();
    p.gmtMinutes = m_f.GmtMinutes;
    p.timeCorrMinutes = m_f.TimeCorrMinutes;
    p.timeCorrIndex = m_f.TimeCorrInde;
    return p;
}

void clsPerson::setPlace(const Place &p, PlaceCopy copy)
{
    m_f.PLOB = p.city;
    m_f.Country = p.country;
    m_f.LatDeg = p.latDeg;
    m_f.LatMT = p.latMin;
    m_f.TextNS = QString(p.ns);
    m_f.LongDeg = p.longDeg;
    m_f.LongMT = p.longMin;
    m_f.TextEW = QString(p.ew);
    m_f.GmtMinutes = p.gmtMinutes;
    if (copy == PlaceCopy::WithoutTimeCorrection)
        return;
    m_f.TimeCorrMinutes = p.timeCorrMinutes;
    m_f.TimeCorrInde = p.timeCorrIndex;
}

// The page texts keep the minutes' two digits: 19 degrees 4 minutes is
// "19.04", never "19.4", which would read as 19 degrees 40.
QString clsPerson::GetLatti() const { return GetLatitudeFull().remove(QLatin1Char(' ')); }
QString clsPerson::GetLongi() const { return GetLongitudeFull().remove(QLatin1Char(' ')); }

QString clsPerson::GetLatitudeFull() const { return Place::pageAngle(m_f.LatDeg, m_f.LatMT, TextNS()); }

QString clsPerson::GetLongitudeFull() const { return Place::pageAngle(m_f.LongDeg, m_f.LongMT, TextEW()); }

// A place given by its coordinates alone shows them where a name would stand.
QString clsPerson::GetBirthPlace() const
{
    if (!PLOB().isEmpty())
        return PLOB() + QStringLiteral(", ") + Country();
    const QString coordinates = place().pageName();
    return Country().isEmpty() ? coordinates : coordinates + QStringLiteral(", ") + Country();
}

QString clsPerson::GetBirthTimeFull()
{
    BirthMoment m = carried();
    if (m.ampm == 0) {
        m.ampm = m.hour >= 12 ? 2 : 1;
        m_f.AMPM = std::int16_t(m.ampm);
    }
    const long long hour12 = (long long)Expunger12(double(m.hour));
    return TwoDigits(hour12) + QLatin1Char(':') + TwoDigits(m.minutes)
           + (m.ampm == 1 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void clsPerson::setMoment(const BirthMoment &m)
{
    const BirthMoment c = m.carried();
    m_f.Year = c.year;
    m_f.Month = c.month;
    m_f.Day = c.day;
    m_f.Hour = c.hour;
    m_f.Minutes = c.minutes;
    m_f.AMPM = std::int16_t(c.ampm);
}

void clsPerson::AddDays(int n)
{
    applyCarry();
    const QDate moved = calendarDate().addDays(n);
    if (!moved.isValid())
        throw ConversionError{QStringLiteral("Overflow")};
    m_f.Day = moved.day();
    m_f.Month = moved.month();
    m_f.Year = moved.year();
}

// The search steps by 150 minutes and relies on these rules: a step of more
// than an hour counts whole minutes, and a minute part of 0 counts as one
// (so 120 moves 2 hours 1 minute while 60 and 150 move exactly).
double clsPerson::AddMinutes(double m)
{
    // An hour of 24 is first the moment it names, half of the day included;
    // the steps themselves leave the half to the caller, but for the half
    // the carry gave, which follows the moment produced (setMomentField).
    const bool heldCarry = outsideDay();
    applyCarry();
    const bool negative = m < 0;
    const double a = std::fabs(m);
    long long hours = 0;
    double minutePart = a;
    if (a > 60) {
        const long long total = Num::roundHalfEven(a);
        hours = total / 60;
        minutePart = double(total % 60);
    }
    if (minutePart == 0)
        minutePart = 1;
    if (negative) {
        hours = -hours;
        minutePart = -minutePart;
    }
    // Any stored hour and minutes add up in 64 bits; for minutes of an hour
    // the carry below is the single one of whole minutes.
    long long minutes = Num::roundHalfEven(double(m_f.Minutes) + minutePart);
    const long long carry = floorDiv(minutes, 60);
    minutes -= carry * 60;
    const long long hour = (long long)m_f.Hour + hours + carry;
    const long long days = floorDiv(hour, 24);
    if (days < std::numeric_limits<int>::min() || days > std::numeric_limits<int>::max())
        throw ConversionError{QStringLiteral("Overflow")};
    const Fields before = m_f;
    m_f.Hour = int(hour - days * 24);
    m_f.Minutes = int(minutes);
    if (days != 0) {
        try {
            AddDays(int(days));
        } catch (...) {
            m_f = before; // a moment past the calendar's end changes nothing
            throw;
        }
    }
    if (heldCarry)
        halfOfHour();
    return hhmm(m_f.Hour, m_f.Minutes);
}

double clsPerson::AdjustHour(double h, double d, double m, double y)
{
    if (h > 24 || h < 0) {
        const QDate date = dateSerial(toInt32(y), toInt32(m), toInt32(d)).addDays(h > 24 ? 1 : -1);
        m_f.Day = date.day();
        m_f.Month = date.month();
        m_f.Year = date.year();
        return h > 24 ? h - 24 : h + 24;
    }
    return h;
}

double clsPerson::AdjustHour(const QString &h, const QString &d, const QString &m, const QString &y)
{
    return AdjustHour(number(h), number(d), number(m), number(y));
}

void clsPerson::SetBirthDate(const QDateTime &d)
{
    m_f.Day = d.date().day();
    m_f.Month = d.date().month();
    m_f.Year = d.date().year();
    m_f.Hour = d.time().hour();
    m_f.Minutes = d.time().minute();
    m_f.AMPM = m_f.Hour >= 12 ? 2 : 1;
}

// ------------------------------------------------------------ persistence

// The saved query gives the list and its order; its rows are edited in
// table Person itself, so the list is read from the table in that order.
void clsPerson::SetDB(DatabasePtr db)
{
    if (!db)
        throw DatabaseError(QStringLiteral("No database given."));
    if (!db->hasTable(kPersonList))
        throw DatabaseError(QStringLiteral("No table or query named %1").arg(kPersonList));
    // Names alike keep the order they were stored in (a table WITHOUT ROWID
    // keeps its key's); a table whose rows no key names has none to give.
    const QString stored = db->storedOrder(kTable);
    RecordSet rs = RecordSet::select(db, kTable, {}, {},
                                     stored.isEmpty() ? QStringLiteral("Name") : QStringLiteral("Name, ") + stored);
    m_db = std::move(db);
    m_persons = std::move(rs);
}

RecordSet &clsPerson::persons()
{
    if (!m_persons)
        throw DatabaseError(QStringLiteral("No person list: SetDB has not been called."));
    return *m_persons;
}

const RecordSet &clsPerson::persons() const { return const_cast<clsPerson *>(this)->persons(); }

int clsPerson::Count() const { return persons().recordCount(); }

std::int16_t clsPerson::RecordCount() const { return toInt16(Count()); }

void clsPerson::MoveFirst()
{
    if (Count() <= 0)
        return;
    persons().moveFirst();
    LoadFields(persons());
}

void clsPerson::MoveTo(int n)
{
    if (Count() <= 0)
        return;
    persons().moveFirst();
    persons().move(n);
    LoadFields(persons());
}

void clsPerson::MoveLast()
{
    persons().moveLast();
    LoadFields(persons());
}

void clsPerson::MoveNext()
{
    persons().moveNext();
    LoadFields(persons());
}

void clsPerson::Delete()
{
    RecordSet &rs = persons();
    changeShownRow(rs, [&rs] { rs.deleteRow(); }, [this](const RecordSet &r) { LoadFields(r); });
}

void clsPerson::requireValid() const
{
    const QVariantList row = ExchangeRow();
    if (const auto problem = PersonChecks::CheckRow(row))
        throw DatabaseError(PersonChecks::SaveMessage(row, *problem));
    // Not an exchanged column, but read back by the same checks.
    if (const auto problem = PersonChecks::CheckTimeCorrection(TimeCorr()))
        throw DatabaseError(PersonChecks::SaveMessage(row, *problem));
}

void clsPerson::Save()
{
    requireValid();
    RecordSet &rs = persons();
    rs.edit();
    WriteFields(rs);
    changeShownRow(rs, [&rs] { rs.update(); }, [this](const RecordSet &r) { LoadFields(r); });
}

void clsPerson::AddNew()
{
    requireValid();
    RecordSet &rs = persons();
    rs.addNew();
    WriteFields(rs);
    rs.update();
}

std::int16_t clsPerson::FindPerson(const QString &name)
{
    if (!Globals::RecosDB)
        throw DatabaseError(QStringLiteral("The records database is not open."));
    const RecordSet rs = RecordSet::select(Globals::RecosDB, kTable, QStringLiteral("Name = ?"), {name});
    if (rs.recordCount() == 0)
        return 0;
    LoadFields(rs);
    return 1;
}

QVariantList clsPerson::ExchangeRow() const
{
    const BirthMoment m = carried();
    return {m_f.Name, int(m_f.Sex), m.day, m.month, m.year, m.hour, m_f.Minutes, m_f.seconds, m.ampm,
            m_f.Country, m_f.LatDeg, m_f.LatMT, m_f.TextNS, m_f.LongDeg, m_f.LongMT, m_f.TextEW, m_f.PLOB,
            GMTDIFF()};
}

void clsPerson::LoadFields(const RecordSet &rs)
{
    // Held to the one check of a stored person, the merge's own: a value
    // it refuses is refused here, never read as another moment or place.
    QVariantList row;
    for (const QString &column : PersonChecks::Columns())
        row << rs.field(column);
    const QVariant corr = rs.field(QStringLiteral("TCorrVal"));
    const QVariant corrIndex = rs.field(QStringLiteral("Tcorrinde"));
    if (const auto problem = PersonChecks::CheckStored(row, corr, corrIndex)) {
        // The difference from GMT is told by its own text, as its box tells it.
        const bool gmt = problem->columns == QStringList{QStringLiteral("GMTDIFF")};
        throw StoredValueError{PersonChecks::ReadMessage(row, *problem), problem->columns,
                               gmt ? storedText(rs.field(QStringLiteral("GMTDIFF"))) : problem->value};
    }
    // Read everything first, so a failing column leaves the record as it was.
    clsPerson next;
    const auto number = [&](const QString &column) { return Num::storedWhole(rs.field(column)).value_or(0); };
    next.m_f.AMPM = std::int16_t(number(QStringLiteral("AMPM")));
    next.setCountry(columnText(rs, QStringLiteral("Country")));
    next.m_f.Day = number(QStringLiteral("Day"));
    next.m_f.Hour = number(QStringLiteral("Hour"));
    const auto lat = Place::parseLatitude(rs.field(QStringLiteral("LatDeg")), rs.field(QStringLiteral("LatMT")));
    const auto lon = Place::parseLongitude(rs.field(QStringLiteral("LongDeg")), rs.field(QStringLiteral("LongMT")));
    next.m_f.LatDeg = lat->degrees;
    next.m_f.LatMT = lat->minutes;
    next.m_f.LongDeg = lon->degrees;
    next.m_f.LongMT = lon->minutes;
    next.m_f.Minutes = number(QStringLiteral("Minutes"));
    next.m_f.Month = number(QStringLiteral("Month"));
    next.setName(columnText(rs, QStringLiteral("Name")));
    next.setPLOB(columnText(rs, QStringLiteral("City")));
    next.m_f.seconds = number(QStringLiteral("seconds")); // an empty column is 0 seconds
    next.m_f.Sex = std::int16_t(number(QStringLiteral("Sex")));
    next.setTextEW(columnText(rs, QStringLiteral("TextEW")));
    next.setTextNS(columnText(rs, QStringLiteral("TextNS")));
    next.m_f.Year = number(QStringLiteral("Year"));
    next.m_f.GmtMinutes = *Place::parseGmt(rs.field(QStringLiteral("GMTDIFF")));
    next.m_f.TimeCorrMinutes = *Place::parseTimeCorr(corr);
    next.m_f.TimeCorrInde = Num::storedWhole(corrIndex).value_or(0); // an empty column is 0
    // Hour 24, which an older save kept, is held as the moment it names:
    // 00 of the next date, in the morning, whichever half was stored.
    next.applyCarry();
    m_f = next.m_f;
}

void clsPerson::WriteFields(RecordSet &rs) const
{
    // A stored hour of 24 would name the wrong day when read back elsewhere.
    const BirthMoment m = carried();
    rs.setField(QStringLiteral("AMPM"), m.ampm);
    rs.setField(QStringLiteral("Country"), m_f.Country);
    rs.setField(QStringLiteral("Day"), m.day);
    rs.setField(QStringLiteral("Hour"), m.hour);
    rs.setField(QStringLiteral("LatDeg"), m_f.LatDeg);
    rs.setField(QStringLiteral("LatMT"), m_f.LatMT);
    rs.setField(QStringLiteral("LongDeg"), m_f.LongDeg);
    rs.setField(QStringLiteral("LongMT"), m_f.LongMT);
    rs.setField(QStringLiteral("Minutes"), m_f.Minutes);
    rs.setField(QStringLiteral("Month"), m.month);
    rs.setField(QStringLiteral("Name"), m_f.Name.trimmed()); // as every save stores a name
    rs.setField(QStringLiteral("City"), m_f.PLOB);
    rs.setField(QStringLiteral("seconds"), m_f.seconds);
    rs.setField(QStringLiteral("Sex"), int(m_f.Sex));
    rs.setField(QStringLiteral("TextEW"), m_f.TextEW);
    rs.setField(QStringLiteral("TextNS"), m_f.TextNS);
    rs.setField(QStringLiteral("Year"), m.year);
    rs.setField(QStringLiteral("GMTDIFF"), GMTDIFF());
    rs.setField(QStringLiteral("TCorrVal"), TimeCorr());
    rs.setField(QStringLiteral("Tcorrinde"), m_f.TimeCorrInde);
}
