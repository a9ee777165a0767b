// The chart calculator's core: the record it owns, its settings, the
// longitude table and the calculation pipeline from local time to UT and back.
#include "calc/clsPlanets.h"

#include "calc/CalcErrors.h"
#include "calc/clsVakya.h"
#include "platform/Numbers.h"
#include "platform/VectorState.h"
#include "records/AyanamshaType.h"
#include "records/SettingsKeys.h"
#include "records/clsPerson.h"

#include <QDate>

#include <cmath>

namespace {

double numberOf(const QString &text)
{
    bool ok = false;
    const double v = Num::toDouble(text, &ok);
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(text)};
    return v;
}

int intSetting(const Keys::StoreKey &key)
{
    return static_cast<int>(Num::roundHalfEven(numberOf(ReadSetting(key))));
}

// Brings an hour past the end or before the start of the day back into it,
// moving the date; an hour of exactly 24 stays on its date.
double adjustHour(double h, QDate &date)
{
    if (h > 24) {
        date = date.addDays(1);
        return h - 24;
    }
    if (h < 0) {
        date = date.addDays(-1);
        return h + 24;
    }
    return h;
}

// Whole minutes of an hour of the day, half to even.
long long wholeMinutes(double h) { return Num::roundHalfEven(h * 60); }

} // namespace

clsPlanets::clsPlanets() : m_nodeMode(intSetting(Keys::RahuKetuMode)) {}

clsPlanets::~clsPlanets() = default;

double clsPlanets::Frac(double x) { return x - std::trunc(x); }

void clsPlanets::checkIndex(int i, int size)
{
    if (i < 0 || i >= size)
        throw SubscriptError{QStringLiteral("Subscript out of range: %1").arg(i)};
}

::clsPerson &clsPlanets::clsPerson()
{
    if (!m_person)
        m_person = std::make_shared<::clsPerson>();
    return *m_person;
}

void clsPlanets::setClsPerson(std::shared_ptr<::clsPerson> person) { m_person = std::move(person); }

void clsPlanets::setTextDB(DatabasePtr textDB, DatabasePtr recordsDB)
{
    m_textDB = std::move(textDB);
    // A chart given only a text database keeps a record bound to nothing.
    if (recordsDB)
        clsPerson().SetDB(recordsDB);
    else
        clsPerson();
}

DatabasePtr clsPlanets::GetTxtDB() const { return m_textDB; }

void clsPlanets::CopySettingTo(clsPlanets &other)
{
    ::clsPerson &from = clsPerson();
    ::clsPerson &to = other.clsPerson();
    to.setDay(from.Day());
    to.setMonth(from.Month());
    to.setYear(from.Year());
    to.setHour(from.Hour());
    to.setMinutes(from.Minutes());
    to.setSeconds(from.seconds());
    to.setName(from.Name());
    // The place whole but for its country, which the other chart keeps.
    const QString country = to.Country();
    to.setPlace(from.place(), ::clsPerson::PlaceCopy::WithoutTimeCorrection);
    to.setCountry(country);
}

void clsPlanets::SetBirthDate(const QDateTime &d) { clsPerson().SetBirthDate(d); }

double clsPlanets::LysPlnt(int i) const
{
    checkIndex(i, static_cast<int>(m_lon.size()));
    return i == 0 ? m_bhavMid[0] : m_lon[i]; // the lagna lives in house mid-point 0
}

void clsPlanets::setLysPlnt(int i, double value)
{
    checkIndex(i, static_cast<int>(m_lon.size()));
    if (i == 0)
        m_bhavMid[0] = value;
    else
        m_lon[i] = value;
}

QVariant clsPlanets::PlanetLongi(int i) const { return LysPlnt(i); }

void clsPlanets::setPlanetLongi(int i, const QVariant &value)
{
    bool ok = false;
    const double v = Num::variantToDouble(value, &ok);
    if (!ok)
        throw ConversionError{QStringLiteral("Type mismatch: %1").arg(value.toString())};
    setLysPlnt(i, v);
}

int clsPlanets::AyanType() const { return intSetting(Keys::AyanType); }

void clsPlanets::setAyanType(int value) { WriteSetting(Keys::AyanType, QString::number(value)); }

int clsPlanets::RahuKetuMode() const { return m_nodeMode; }

void clsPlanets::setRahuKetuMode(int value) { m_nodeMode = value; }

int clsPlanets::CalcModmanglik()
{
    if (m_calcModManglik == 0)
        m_calcModManglik = intSetting(Keys::CalcMangMod);
    return m_calcModManglik;
}

void clsPlanets::setCalcModmanglik(int value)
{
    m_calcModManglik = value;
    WriteSetting(Keys::CalcMangMod, QString::number(value));
}

int clsPlanets::CalcModVarna()
{
    if (m_calcModVarna == 0)
        m_calcModVarna = intSetting(Keys::CalcVarMod);
    return m_calcModVarna;
}

void clsPlanets::setCalcModVarna(int value)
{
    m_calcModVarna = value;
    WriteSetting(Keys::CalcVarMod, QString::number(value));
}

qint16 clsPlanets::Langflag() const { return m_langFlag; }

void clsPlanets::setLangflag(qint16 value) { m_langFlag = value; }

double clsPlanets::Latitude()
{
    ::clsPerson &p = clsPerson();
    return numberOf(p.LatDeg()) + std::floor(numberOf(p.LatMT()) / 100 * 60);
}

void clsPlanets::Calculate()
{
    DoCalculate(Scope::Whole);
    CalcVargaTable();
}

void clsPlanets::CalculateLagna() { DoCalculate(Scope::Lagna); }

void clsPlanets::CalculateLagna(RulesBasis &basis) { DoCalculate(Scope::Lagna, &basis); }

clsPlanets::RulesBasis clsPlanets::ReadRulesBasis()
{
    ::clsPerson &p = clsPerson();
    RulesBasis b;
    b.place = p.place();
    b.correction = b.place.timeCorrHours();
    b.ayanType = AyanType();
    if (b.ayanType == AyanamshaType::Custom)
        b.customAyanamsha = numberOf(ReadSetting(Keys::CustAyan));
    return b;
}

void clsPlanets::SetSiderealModeOnce(RulesBasis &basis)
{
    if (basis.ayanType == AyanamshaType::KP && !basis.siderealModeSet) {
        SweAyanamsa(AyanamshaType::KP); // sets the mode, which the calculations then keep
        basis.siderealModeSet = true;
    }
}

void clsPlanets::CalculateForRules(RulesBasis &basis)
{
    SetSiderealModeOnce(basis);
    VectorState::ClearUpper();
    const QDateTime moment = clsPerson().GetBirthDate();
    const QTime clock = moment.time();
    Compute(Scope::Rules, basis, moment.date(), clock.hour() + clock.minute() / 60.0);
}

double clsPlanets::LagnaAt(RulesBasis &basis, const QDate &date, int minute)
{
    SetSiderealModeOnce(basis);
    VectorState::ClearUpper();
    // The hours as DoCalculate reads them from a record at that minute.
    Compute(Scope::LagnaAlone, basis, date, double(minute / 60) + double(minute % 60) / 60, false);
    return m_lon[PlanetIndex::Lagna];
}

double clsPlanets::SunAt(RulesBasis &basis, const QDate &date, int minute)
{
    SetSiderealModeOnce(basis);
    VectorState::ClearUpper();
    Compute(Scope::Sun, basis, date, double(minute / 60) + double(minute % 60) / 60, false);
    return m_lon[PlanetIndex::Sun];
}

void clsPlanets::DoCalculate(Scope scope, RulesBasis *basis)
{
    VectorState::ClearUpper();
    ::clsPerson &p = clsPerson();
    QDate date(static_cast<int>(numberOf(p.Year())), static_cast<int>(numberOf(p.Month())),
               static_cast<int>(numberOf(p.Day())));
    if (!date.isValid())
        throw ConversionError{QStringLiteral("Type mismatch: %1/%2/%3").arg(p.Day(), p.Month(), p.Year())};
    const double hours = numberOf(p.Hour()) + numberOf(p.Minutes()) / 60;
    if (basis) {
        Compute(scope, *basis, date, hours);
        return;
    }
    RulesBasis read = ReadRulesBasis();
    Compute(scope, read, date, hours);
}

void clsPlanets::Compute(Scope scope, RulesBasis &basis, QDate date, double localHours, bool moveRecord)
{
    // Local time to UT; the record itself is left at its local moment.
    const double gmtDiff = basis.place.gmtHours();
    double ut = localHours - gmtDiff;
    ut = adjustHour(ut, date);
    const double correction = basis.correction;
    ut = adjustHour(ut + correction, date);

    // The library sees the UT moment in whole minutes; 24:00 stays on its date.
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day); // once: each part alone converts the whole date
    m_utYear = year;
    m_utMonth = month;
    m_utDay = day;
    m_utHour = wholeMinutes(ut) / 60.0;
    m_dayNumber = LysDayNumber(m_utDay, m_utMonth, m_utYear);
    m_dayFraction = (m_utHour - 12) / 24;
    m_julianCenturies = (m_dayNumber - 694025 + m_dayFraction) / 36525;
    m_geoLat = basis.place.latitude();
    m_geoLong = basis.place.longitude();

    // Entries no step writes (26, the nodes of an unknown node mode) would
    // otherwise lose the ayanamsha again at every calculation.
    m_lon.fill(0);
    LysAyan();
    if (scope == Scope::Whole) {
        CalcEphemerisPositions();
        CalcPositionsNextHour();
    } else if (scope == Scope::Rules) {
        StoreLibraryPositions(m_utHour, 0, Bodies::ForRules);
    } else if (scope == Scope::Sun) {
        StoreLibraryPositions(m_utHour, 0, Bodies::Sun);
    }

    // Back to local time. Local midnight comes back as hour 24 of the day
    // before; it is carried into 00:00 of the next date, so the record keeps
    // its date and weekday.
    double local = adjustHour(ut + gmtDiff - correction, date);
    long long minutes = wholeMinutes(local);
    if (minutes >= 24 * 60) {
        date = date.addDays(1);
        minutes -= 24 * 60;
    }
    if (moveRecord) {
        ::clsPerson &p = clsPerson();
        p.setDay(date.day());
        p.setMonth(date.month());
        p.setYear(date.year());
        p.setHour(static_cast<int>(minutes / 60));
        p.setMinutes(static_cast<int>(minutes % 60));
    }
    m_localDate = date;

    // Only the entries this scope wrote: the lagna alone is searched at
    // many minutes of a date, where the rest would be most of its cost.
    const int lastEntry = scope == Scope::Whole ? 26 : scope == Scope::Rules ? PlanetIndex::Pluto
                          : scope == Scope::Sun ? PlanetIndex::Sun : 0;
    ApplyAyanamsha(basis, lastEntry);
    if (scope == Scope::LagnaAlone)
        CalcLagnaAlone();
    else if (scope != Scope::Sun)
        CalcBhavas(scope == Scope::Whole);
    if (scope == Scope::Whole || scope == Scope::Rules)
        LysPanchang();
    RenewDerivedCaches();
}
