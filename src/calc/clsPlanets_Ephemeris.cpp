// Ephemeris positions and ayanamsha: the Swiss Ephemeris gives tropical
// longitudes; the chosen ayanamsha makes them sidereal.
#include "calc/clsPlanets.h"

#include "calc/CalcErrors.h"
#include "calc/SweEphemeris.h"
#include "calc/TextLookup.h"
#include "calc/clsVakya.h"
#include "platform/Numbers.h"
#include "records/AyanamshaType.h"
#include "records/Common.h"
#include "records/clsPerson.h"

#include <swephexp.h>

#include <QDate>

#include <cmath>

namespace {

// Table entry of the library's bodies 0 (Sun) to 9 (Pluto).
constexpr int BodyEntry[10] = {PlanetIndex::Sun,    PlanetIndex::Moon,    PlanetIndex::Mercury, PlanetIndex::Venus,
                               PlanetIndex::Mars,   PlanetIndex::Jupiter, PlanetIndex::Saturn,  PlanetIndex::Uranus,
                               PlanetIndex::Neptune, PlanetIndex::Pluto};
// Body p an hour later is entry 13 + p, past the ayanamsha.
constexpr int NextHourOffset = PlanetIndex::AyanamshaEntry;

double libraryLongitude(double jdEt, int body)
{
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    if (swe_calc(jdEt, body, 0, xx, serr) < 0) {
        QString text = QString::fromLatin1(serr, sizeof serr);
        const int nul = text.indexOf(QChar(u'\0'));
        throw EphemerisError{nul >= 0 ? text.left(nul) : text};
    }
    return xx[0];
}

// The motion from `now` to `later` around the circle, in (-180, 180]: a
// body going from 359.9 to 0.1 degrees moves forward 0.2, not back 359.8.
double hourMotion(double now, double later)
{
    double d = std::fmod(later - now, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

} // namespace

QString clsPlanets::StripNull(QString &text)
{
    const int nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

void clsPlanets::StoreLibraryPositions(double hour, int first, Bodies bodies)
{
    SweEphemeris::ensurePath();
    const double jd = swe_julday(m_utYear, m_utMonth, m_utDay, hour, SE_GREG_CAL);
    const double et = jd + swe_deltat(jd);
    const bool forRules = bodies == Bodies::ForRules;
    const int last = bodies == Bodies::Sun ? SE_SUN : SE_TRUE_NODE;
    for (int body = SE_SUN; body <= last; ++body) {
        const bool node = body > SE_PLUTO;
        const bool stored = node ? body - SE_PLUTO == m_nodeMode : true; // 1 mean node, 2 true node
        // No rule reads Uranus to Pluto, nor the node the chart does not use.
        if (forRules && ((body >= SE_URANUS && body <= SE_PLUTO) || !stored))
            continue;
        const double lon = libraryLongitude(et, body);
        if (!node) {
            m_lon[BodyEntry[body] + first] = lon;
        } else if (stored) {
            m_lon[PlanetIndex::Rahu + first] = lon;
            m_lon[PlanetIndex::Ketu + first] = Expunger360(lon + 180);
        }
    }
}

void clsPlanets::CalcEphemerisPositions()
{
    StoreLibraryPositions(m_utHour, 0);
    const double jd = swe_julday(m_utYear, m_utMonth, m_utDay, m_utHour, SE_GREG_CAL);
    m_sweCusps.fill(0);
    m_sweAngles.fill(0);
    // Above the polar circles Placidus is undefined: the library then
    // reports an error and fills Porphyry cusps, which serve as well here.
    swe_houses(jd, m_geoLat, m_geoLong, 'P', m_sweCusps.data(), m_sweAngles.data());
    const double kp = KPAyanVal();
    for (int i = 1; i <= 12; ++i)
        m_kpCusps[i] = Expunger360(m_sweCusps[i] - kp);
}

void clsPlanets::CalcPositionsNextHour()
{
    // An hour of 24 or more is counted by the library into the next day.
    StoreLibraryPositions(m_utHour + 1, NextHourOffset);
}

bool clsPlanets::RetroGrade(int p) const
{
    checkIndex(p, 14);
    // The lagna has no hour-later entry (entry 13 is the ayanamsha) and
    // always moves forward.
    if (p == PlanetIndex::Lagna || p == PlanetIndex::AyanamshaEntry)
        return false;
    return hourMotion(LysPlnt(p), LysPlnt(p + NextHourOffset)) < 0;
}

double clsPlanets::PlanetSpeed(int p)
{
    checkIndex(p, 14);
    if (p != 0)
        return hourMotion(LysPlnt(p), LysPlnt(p + NextHourOffset));
    // The lagna has no one-hour-later entry: compute the chart an hour on.
    clsPlanets later;
    CopySettingTo(later);
    later.clsPerson().AddMinutes(60);
    later.CalculateLagna();
    return Expunger360(later.LysPlnt(PlanetIndex::Lagna) - LysPlnt(PlanetIndex::Lagna));
}

void clsPlanets::LysAyan()
{
    const double t = m_julianCenturies;
    m_lon[PlanetIndex::AyanamshaEntry] = 22.460148 + 1.396042 * t + 0.000308 * t * t;
}

double clsPlanets::SweAyanamsa(int mode, bool setMode) const
{
    SweEphemeris::ensurePath();
    const double jd = swe_julday(m_utYear, m_utMonth, m_utDay, m_utHour, SE_GREG_CAL);
    const double dt = swe_deltat(jd);
    if (setMode && mode == AyanamshaType::KP)
        swe_set_sid_mode(SE_SIDM_KRISHNAMURTI, 0, 0);
    else if (setMode && mode == AyanamshaType::Raman)
        swe_set_sid_mode(SE_SIDM_RAMAN, 0, 0);
    return swe_get_ayanamsa(jd + dt);
}

double clsPlanets::KPAyanVal() const { return SweAyanamsa(AyanamshaType::KP); }

QString clsPlanets::AyanamshName() const
{
    return TextLookup::GetHeadValue(m_textDB, TextTableKind::CNVT, AyanType(), QStringLiteral("AyanName")).toString();
}

void clsPlanets::SubtractAyanamsa(double a, int lastEntry)
{
    for (int i = 1; i <= lastEntry; ++i)
        m_lon[i] = Expunger360(m_lon[i] - a);
}

double clsPlanets::CurrentAyanamsha(const RulesBasis &basis)
{
    const int type = basis.ayanType;
    const QDate &date = m_localDate;
    if (type == AyanamshaType::Lahiri)
        return m_lon[PlanetIndex::AyanamshaEntry];
    // The decimal year of the record's local date, for the rates below.
    const double yr = date.year() + QDate(date.year(), 1, 1).daysTo(date) / 365.2564;
    switch (type) {
    case AyanamshaType::Raman: return (yr - 397.186) * 50.3389 / 3600;
    case AyanamshaType::KP: return SweAyanamsa(AyanamshaType::KP, !basis.siderealModeSet);
    case 4: return (yr - 298.883) * 49.5 / 3600;
    case 5: return (yr - 199) * 49.636 / 3600;
    case 6: return (yr - 498) * 50 / 3600;
    case 7: return (yr - 238) * 50.3086 / 3600;
    case 8: return (yr - 320) * 50.34 / 3600;
    case 9: return (yr - 284) * 49 / 3600;
    case 10: return (yr - 384.483) * 50.277 / 3600;
    case 11: return (yr - 663) * 60.66 / 3600;
    case AyanamshaType::Custom: return basis.customAyanamsha;
    case AyanamshaType::Vakya: {
        if (!m_vakya)
            m_vakya = std::make_unique<clsVakya>();
        m_vakya->VDay = date.day();
        m_vakya->VMonth = date.month();
        m_vakya->VYear = date.year();
        const double days = m_vakya->FindKaliDin();
        return m_vakya->CalcVakyaAyanamsha(days);
    }
    default: return 0; // 12, 14 and anything else: tropical
    }
}

void clsPlanets::ApplyAyanamsha(const RulesBasis &basis, int lastEntry)
{
    const int type = basis.ayanType;
    const bool sidereal = (type >= AyanamshaType::Lahiri && type <= 11) || type == AyanamshaType::Custom
                          || type == AyanamshaType::Vakya;
    const double a = sidereal ? CurrentAyanamsha(basis) : 0;
    if (sidereal)
        SubtractAyanamsa(a, lastEntry);
    m_lon[PlanetIndex::AyanamshaEntry] = a;
}

void clsPlanets::CalcVakyaPositions()
{
    ::clsPerson &p = clsPerson();
    const auto whole = [](const QString &text) {
        bool ok = false;
        const double v = Num::toDouble(text, &ok);
        if (!ok)
            throw ConversionError{QStringLiteral("Type mismatch: %1").arg(text)};
        return static_cast<int>(Num::roundHalfEven(v));
    };
    const int day = whole(p.Day());
    const int month = whole(p.Month());
    const int year = whole(p.Year());
    const int hour = whole(p.Hour());
    const int minute = whole(p.Minutes());
    const int second = whole(p.seconds());
    const double latDeg = whole(p.LatDeg());
    const double latMin = whole(p.LatMT());
    const double longDeg = whole(p.LongDeg());
    const double longMin = whole(p.LongMT());
    const double ayanamsha = LysPlnt(PlanetIndex::AyanamshaEntry);
    if (!m_vakya)
        m_vakya = std::make_unique<clsVakya>();
    clsVakya &v = *m_vakya;

    // One hour later first; an hour of 24 is the end of the day.
    const int later = hour + 1;
    v.Calculate(day, month, year, later, minute, second, latDeg, latMin, longDeg, longMin, ayanamsha);
    m_lon[18] = v.JupiterLongi;
    m_lon[22] = v.KetuLongi;
    m_lon[17] = v.MarsLongi;
    m_lon[15] = v.MercuryLongi;
    m_lon[20] = v.MoonLongi;
    m_lon[21] = v.RahuLongi;
    m_lon[19] = v.SaturnLongi;
    m_lon[14] = v.SunLongi;
    m_lon[16] = v.VenusLongi;

    v.Calculate(day, month, year, hour, minute, second, latDeg, latMin, longDeg, longMin, ayanamsha);
    m_lon[5] = v.JupiterLongi;
    m_lon[9] = v.KetuLongi;
    m_lon[4] = v.MarsLongi;
    m_lon[2] = v.MercuryLongi;
    m_lon[7] = v.MoonLongi;
    m_lon[8] = v.RahuLongi;
    m_lon[6] = v.SaturnLongi;
    m_lon[1] = v.SunLongi;
    m_lon[3] = v.VenusLongi;
    setLysPlnt(PlanetIndex::Lagna, v.LagnaLongi);
}
