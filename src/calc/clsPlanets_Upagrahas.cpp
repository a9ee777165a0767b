// Upagrahas: points at fixed arcs from the Sun, and the lagna at set parts
// of the day or night of birth.
#include "calc/SignRules.h"
#include "calc/UpagrahaRules.h"
#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "records/Common.h"
#include "records/SettingsKeys.h"
#include "records/clsPerson.h"

#include <cmath>

namespace {

int weekdayOf(const QDateTime &d) { return d.date().dayOfWeek() % 7 + 1; }

} // namespace

// ---- Arcs from the Sun ---------------------------------------------------------
// Each keeps its value once worked out; 0 is never kept, so a point that
// comes out at exactly 0 is worked out again.

namespace {

double kept(double &cache, double value)
{
    cache = Expunger360(value);
    return cache;
}

} // namespace

double clsPlanets::DhumaLongi()
{
    if (m_upagraha[1] != 0)
        return m_upagraha[1];
    return kept(m_upagraha[1], LysPlnt(PlanetIndex::Sun) + 400.0 / 3);
}

double clsPlanets::VyatipataLongi()
{
    if (m_upagraha[2] != 0)
        return m_upagraha[2];
    return kept(m_upagraha[2], 360 - DhumaLongi());
}

double clsPlanets::PariveshaLongi()
{
    if (m_upagraha[3] != 0)
        return m_upagraha[3];
    return kept(m_upagraha[3], VyatipataLongi() + 180);
}

double clsPlanets::IndraChapaLongi()
{
    if (m_upagraha[4] != 0)
        return m_upagraha[4];
    return kept(m_upagraha[4], 360 - PariveshaLongi());
}

double clsPlanets::UpaketuLongi()
{
    if (m_upagraha[5] != 0)
        return m_upagraha[5];
    return kept(m_upagraha[5], IndraChapaLongi() + 50.0 / 3);
}

double clsPlanets::BhukampaLongi()
{
    if (m_upagraha[6] != 0)
        return m_upagraha[6];
    return kept(m_upagraha[6], LysPlnt(PlanetIndex::Sun) + 80);
}

double clsPlanets::UlkaLongi()
{
    if (m_upagraha[7] != 0)
        return m_upagraha[7];
    return kept(m_upagraha[7], BhukampaLongi() + 40);
}

double clsPlanets::BrahmadandaLongi()
{
    if (m_upagraha[8] != 0)
        return m_upagraha[8];
    return kept(m_upagraha[8], UlkaLongi() + 200.0 / 3);
}

double clsPlanets::DhwajaLongi()
{
    if (m_upagraha[9] != 0)
        return m_upagraha[9];
    return kept(m_upagraha[9], BrahmadandaLongi() + 80);
}

// ---- The lagna at parts of the day or night -----------------------------------

double clsPlanets::LagnaAtHour(double t, int days)
{
    clsPlanets other;
    ::clsPerson &from = clsPerson();
    ::clsPerson &to = other.clsPerson();
    to.setAMPM(from.AMPM());
    to.setPlace(from.place(), ::clsPerson::PlaceCopy::WithoutTimeCorrection);
    to.setDay(from.Day());
    to.setMonth(from.Month());
    to.setYear(from.Year());

    // Whole minutes; a fraction that rounds up to the next hour is carried,
    // and an hour past midnight falls on the next date.
    long long minutes = static_cast<long long>(std::trunc(t)) * 60 + Num::roundHalfEven((t - std::trunc(t)) * 60);
    if (minutes >= 24 * 60) {
        ++days;
        minutes -= 24 * 60;
    }
    if (days != 0)
        to.AddDays(days);
    to.setHour(double(minutes / 60));
    to.setMinutes(double(minutes % 60));
    other.Calculate();
    return other.LysPlnt(PlanetIndex::Lagna);
}

clsPlanets::PartOfBirth clsPlanets::UpaPartOfBirth()
{
    PartOfBirth part;
    part.weekday = weekdayOf(clsPerson().GetBirthDate());
    if (DayBirth()) {
        part.byDay = true;
        part.start = MinToDec(SunRiseTime());
        part.length = DayDuration();
        return part;
    }
    const double birth = Num::toDouble(clsPerson().GetBirthTime());
    if (birth > SunRiseTime()) {
        part.start = MinToDec(SunSetTime());
        part.length = NightDuration();
        return part;
    }
    // Born after midnight, up to sunrise: the night began at the last
    // sunset, on the date before, and is that date's night. This date's
    // sunset would put the parts in a night after the birth.
    clsPlanets before;
    CopySettingTo(before);
    before.clsPerson().AddDays(-1);
    part.start = MinToDec(before.SunSetTime());
    part.length = MinToDec(SunRiseTime()) + 24 - part.start;
    part.weekday = weekdayOf(before.clsPerson().GetBirthDate());
    part.days = -1;
    return part;
}

QVariant clsPlanets::UpaTimeLongi(int dayPart, int nightPart)
{
    const PartOfBirth part = UpaPartOfBirth();
    const int wd = part.weekday;
    const int p = part.byDay ? dayPart : nightPart;
    const int k = UpagrahaRules::eighthOfWeekday(p, wd, UpagrahaMode() == 1);
    return LagnaAtHour(part.start + k / 8.0 * part.length, part.days);
}

double clsPlanets::EighthPartLongi(int n)
{
    double &cache = m_upagraha[size_t(n)];
    if (cache == 0) {
        const auto [dayPart, nightPart] = UpagrahaRules::eighthParts(n, UpagrahaMode() == 1);
        cache = UpaTimeLongi(dayPart, nightPart).toDouble();
    }
    return cache;
}

QVariant clsPlanets::KalaBelaLong() { return EighthPartLongi(10); }
QVariant clsPlanets::ParidhiLong() { return EighthPartLongi(11); }
QVariant clsPlanets::MrityuLong() { return EighthPartLongi(12); }
double clsPlanets::ArdhaPraharLong() { return EighthPartLongi(13); }
double clsPlanets::YamaKantakaLong() { return EighthPartLongi(14); }
double clsPlanets::KodandaLong() { return EighthPartLongi(15); }
double clsPlanets::GulikaLong() { return EighthPartLongi(16); }

QVariant clsPlanets::MandiLong()
{
    const PartOfBirth part = UpaPartOfBirth();
    const int g = UpagrahaRules::mandiGhati(part.weekday, part.byDay);
    return LagnaAtHour(part.start + g / 30.0 * part.length, part.days);
}

QVariant clsPlanets::GulikaSign() { return ConvertRashiNum(GulikaLong()); }

// ---- By number -------------------------------------------------------------------

double clsPlanets::UpagrahaLongi(int n)
{
    switch (n) {
    case 1: return DhumaLongi();
    case 2: return VyatipataLongi();
    case 3: return PariveshaLongi();
    case 4: return IndraChapaLongi();
    case 5: return UpaketuLongi();
    case 6: return BhukampaLongi();
    case 7: return UlkaLongi();
    case 8: return BrahmadandaLongi();
    case 9: return DhwajaLongi();
    case 10: return KalaBelaLong().toDouble();
    case 11: return ParidhiLong().toDouble();
    case 12: return MrityuLong().toDouble();
    case 13: return ArdhaPraharLong();
    case 14: return YamaKantakaLong();
    case 15: return KodandaLong();
    case 16: return GulikaLong();
    case 17: return MandiLong().toDouble();
    default: return 0;
    }
}

namespace {

bool isUpagraha(int n) { return n >= 1 && n <= 17; }

} // namespace

// An arc from the Sun can come out at exactly 360, which is Aries again.
int clsPlanets::UpagrahaSign(int n) { return isUpagraha(n) ? SignRules::signOf(UpagrahaLongi(n)) : 0; }

int clsPlanets::UpagrahaNak(int n) { return isUpagraha(n) ? NakshatraNum(UpagrahaLongi(n)) : 0; }

int clsPlanets::UpaNakPada(int n) { return isUpagraha(n) ? NakPadaNum(UpagrahaLongi(n)) : 0; }

int clsPlanets::UpagrahaLord(int n) const { return UpagrahaRules::lord(n); }

QVariant clsPlanets::UpagrahaName(int n) const
{
    return GetHeadValue(TextTableKind::CNVT, n, QStringLiteral("Upagrahas"));
}

QVariant clsPlanets::UpagrahaNameSmall(int n) const
{
    return GetHeadValue(TextTableKind::CNVT, n, QStringLiteral("UpagrahaSmall"));
}

int clsPlanets::UpagrahaMode() const
{
    return static_cast<int>(ReadSettingNumber(Keys::UpagrahaMode));
}

void clsPlanets::setUpagrahaMode(int value)
{
    WriteSetting(Keys::UpagrahaMode, QString::number(value));
    for (int n = 10; n <= 16; ++n)
        m_upagraha[size_t(n)] = 0;
    m_sunRise = 0;
    m_sunSet = 0;
    m_nightLength = 0;
}
