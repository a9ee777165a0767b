/*
 * Works out sidereal positions from a day count k, which is days since the Kali epoch plus the
 * clock time as a fraction of a day. Mean longitudes come from whole revolutions per CivilDays and
 * are pulled back by the motion over CorrectionSpan. They are then corrected by epicycles whose
 * size varies with the sine of the anomaly. The lagna is found by walking sign rising times
 * forward from sunrise. Calculate stores the date, time and latitude first, because DecimalHour,
 * RisingTime and VakyaLagna read them. It also sets SunLongi and VAyanamsha before VakyaLagna uses
 * them. Domain errors throw CalcDomainError.
 */
#include "calc/clsVakya.h"

#include "calc/CalcErrors.h"
#include "calc/SweEphemeris.h"
#include "records/Common.h"

#include <swephexp.h>

#include <cmath>

namespace {

// Dividing a revolution count by this gives revolutions per day, and multiplying by k gives
// revolutions since the epoch.
constexpr double CivilDays = 1577917828; // civil days of a maha-yuga
constexpr double KaliEpochJdn = 588466;
// Each mean longitude is moved back by its own motion over this fraction of a day.
constexpr double CorrectionSpan = 0.01875; // day
// Turns epicycle size times sine into degrees in TrueSun, TrueMoon and slowEquation.
constexpr double EquationFactor = 3438.0 / 21600;
constexpr double Pi = 3.14159265358979;

// Always in [0,1), also for negatives: 2.75 gives 0.75 and -0.25 gives 0.75.
double wholeFraction(double x) { return x - std::floor(x); }

// Mean longitude from whole revolutions, less the motion over the correction span.
double correctedMean(double revolutions, double k, double offset)
{
    // If revolutions/CivilDays*k is 10.25, the whole turns drop and 0.25*360 = 90 degrees, plus
    // offset.
    double m = wholeFraction(revolutions / CivilDays * k) * 360 + offset;
    // One subtraction is enough because the offset is below 360 and the fraction part is below
    // 360.
    if (m > 360)
        m -= 360;
    // Daily motion in degrees times CorrectionSpan; the result wraps once if it goes below 0.
    double mc = m - revolutions / CivilDays * 360 * CorrectionSpan;
    if (mc < 0)
        mc += 360;
    return mc;
}

} // namespace

// One row per star planet: revolutions per maha-yuga, the mean offset, the slow apogee's offset
// and revolutions, and the fast and slow epicycles at 0 and 90 degrees of anomaly. superior
// chooses which of the two means plays the planet.
struct clsVakya::StarPlanet {
    double revolutions;
    double offset;
    double slowApogeeOffset;
    double slowApogeeRevolutions;
    double fast0, fast90;
    double slow0, slow90;
    bool superior;
};

namespace {
// e0 at 0 degrees of anomaly, e90 at 90.
double epicycleAt(double e0, double e90, double sinAnomaly) { return e0 - std::fabs(sinAnomaly) * (e0 - e90); }
} // namespace

void clsVakya::Calculate(const int &day, const int &month, const int &year, const int &hour, const int &minute,
                         const int &second, const double &latDeg, const double &latMin, const double &,
                         const double &, const double &)
{
    // The first three rows are marked superior and the last two are not, which swaps the roles of
    // mean and fast apogee in StarPlanetLongi.
    static const StarPlanet mars{2296832, 0, 129.96, 0.204, 235, 232, 75, 72, true};
    static const StarPlanet jupiter{364212, 0, 171, 0.9, 70, 72, 33, 32, true};
    static const StarPlanet saturn{146580, 0, 236.61, 0.039, 39, 40, 49, 48, true};
    static const StarPlanet mercury{17937044, 0, 220.32, 0.368, 133, 132, 30, 28, false};
    static const StarPlanet venus{7022364, 0, 79.65, 0.535, 262, 260, 12, 11, false};

    VDay = day;
    VMonth = month;
    VYear = year;
    VHour = hour;
    VMinute = minute;
    VSecond = second;
    VLatDeg = latDeg;
    VLatMin = latMin;

    // JDN counts noon, so k is whole days from the epoch plus the clock hour over 24.
    const double k = JulianDayNumber(VDay, VMonth, VYear) - KaliEpochJdn + DecimalHour() / 24;
    VAyanamsha = CalcVakyaAyanamsha(k);
    SunLongi = ExpungeDbl(TrueSun(k, 15), 360);
    MoonLongi = Expunger360(ExpungeDbl(TrueMoon(k, 33), 360));
    MarsLongi = Expunger360(StarPlanetLongi(k, mars));
    JupiterLongi = Expunger360(StarPlanetLongi(k, jupiter));
    SaturnLongi = Expunger360(StarPlanetLongi(k, saturn));
    MercuryLongi = Expunger360(StarPlanetLongi(k, mercury));
    VenusLongi = Expunger360(StarPlanetLongi(k, venus));
    KetuLongi = Expunger360(NodeLongitude(k));
    RahuLongi = Expunger360(KetuLongi + 180);
    // VakyaLagna reads SunLongi, VAyanamsha, the latitude and the clock, so it must run after all
    // of them are set.
    LagnaLongi = VakyaLagna();
}

double clsVakya::FindKaliDin() const { return JulianDayNumber(VDay, VMonth, VYear) - KaliEpochJdn; }

double clsVakya::CalcVakyaAyanamsha(const double &days) const
{
    const double x = days / CivilDays * 179.929;
    // The full turns drop and the rest is scaled to degrees less 52.29, so early in the count the
    // result can be below 0.
    return wholeFraction(x) * 360 - 52.29;
}

double clsVakya::Acos(double x)
{
    // The exact ends are answered first, because the atan formula divides by sqrt(1-x*x), which is
    // 0 there.
    if (x == 1)
        return 0;
    if (x == -1)
        return 3.141592653589793;
    // Written as a negated test so that NaN also throws.
    if (!(std::fabs(x) < 1))
        throw CalcDomainError{QStringLiteral("Invalid procedure call: arc cosine of %1").arg(x)};
    // Uses acos x = pi/2 - atan(x/sqrt(1-x^2)), which holds for |x| < 1.
    return Pi / 2 - std::atan(x / std::sqrt(1 - x * x));
}

int clsVakya::JulianDayNumber(int day, int month, int year)
{
    // Sets the ephemeris path before swe_julday is called.
    SweEphemeris::ensurePath();
    // Julian day at 0h is the day number less a half; truncation and one
    // more give the number of the date's noon.
    return static_cast<int>(std::trunc(swe_julday(year, month, day, 0.0, SE_GREG_CAL))) + 1;
}

double clsVakya::DecimalHour() const { return VHour + VMinute / 60.0 + VSecond / 3600.0; }

double clsVakya::DegToRad(double x) { return x / 57.29578; }

double clsVakya::RadToDeg(double x) { return x * 180 / Pi; }

double clsVakya::ArcSin(double x)
{
    // Written as a negated test so that NaN is refused too.
    if (!(x >= -1 && x <= 1))
        throw CalcDomainError{QStringLiteral("Overflow: arc sine of %1").arg(x)};
    const double s = std::sqrt(1 - x * x);
    // At x = +-1 the atan form would divide by zero, so +-pi/2 is returned directly.
    if (s == 0)
        return (x > 0 ? 1 : -1) * Pi / 2;
    return std::atan(x / s);
}

// Rising time of each sign in the same unit as the vighatis since sunrise in VakyaLagna. Signs
// pair symmetrically, 1 with 12, 2 with 11 and so on. Signs 1-3 and 10-12 are shortened by the
// latitude terms and 4-9 are lengthened. Any other number gives 0, which VakyaLagna refuses.
double clsVakya::RisingTime(int sign) const
{
    const double phi = VLatDeg + VLatMin / 60;
    const auto t = [phi](double delta) {
        // Grows with tan(latitude); at latitude 0 each term is 0 and every sign takes its base
        // time.
        return std::tan(DegToRad(phi)) * std::tan(DegToRad(delta)) * 3438 / 6;
    };
    const double a1 = t(11.47699);
    const double a2 = t(20.15943) - t(11.47699);
    const double a3 = t(23.45) - t(20.15943);
    switch (sign) {
    case 1: return 278.3333333 - a1;
    case 2: return 299.166667 - a2;
    case 3: return 322.5 - a3;
    case 4: return 322.5 + a3;
    case 5: return 299.166667 + a2;
    case 6: return 278.3333333 + a1;
    case 7: return 278.3333333 + a1;
    case 8: return 299.166667 + a2;
    case 9: return 322.5 + a3;
    case 10: return 322.5 - a3;
    case 11: return 299.166667 - a2;
    case 12: return 278.333333 - a1;
    default: return 0;
    }
}

double clsVakya::VakyaLagna() const
{
    const double phi = VLatDeg + VLatMin / 60;
    const double x = Expunger360(SunLongi + VAyanamsha);
    const double delta = 23.45 * std::sin(DegToRad(x));
    // Half the day in hours, from acos(-tan phi tan delta). At latitudes where the product leaves
    // +-1, Acos throws.
    const double halfDay = RadToDeg(Acos(-std::tan(DegToRad(phi)) * std::tan(DegToRad(delta)))) / 15;
    // Sunrise in clock hours, taking noon as 12.
    const double sunrise = 12 - halfDay;
    const double sinceSunrise = (DecimalHour() - sunrise) * 2.5 * 60; // vighatis

    // A Sun at exactly 360 stands at the start of Aries, not in a 13th sign.
    const double within = x >= 360 ? x - 360 : x;
    // The Sun's sign number: a Sun at 45 degrees gives floor(1.5)+1 = 2.
    const int s0 = static_cast<int>(std::floor(within / 30)) + 1;
    // Far north or south some signs take no time or less to rise (their
    // rising time is not positive): the sign-by-sign count has no meaning.
    const auto risingTime = [this](int sign) {
        const double t = RisingTime(sign);
        if (!(t > 0))
            throw CalcDomainError{QStringLiteral("Invalid procedure call: sign %1 does not rise at this latitude").arg(sign)};
        return t;
    };
    const double t0 = risingTime(s0);
    // Time the rest of the Sun's sign still needs to rise, in proportion to the degrees left. At
    // 45 degrees, 15 of 30 remain, so tail is t0/2.
    const double tail = t0 * (s0 * 30 - within) / 30;
    // Degrees of that sign already risen at sunrise. In the example, 30/t0*(t0/2) = 15.
    const double done = 30 / t0 * (t0 - tail);
    double rem = sinceSunrise - tail;
    double lagna = 0;
    if (rem < 0) {
        // The lagna is still in the Sun's sign. With sinceSunrise 0 this gives 0+15+30 = 45, the
        // Sun itself.
        lagna = sinceSunrise / t0 * 30 + done + (s0 - 1) * 30;
    } else {
        // Each following sign's rising time is taken off until the remainder falls inside a sign.
        // k == 12 stops the walk after one full round.
        for (int k = 1; k <= 12; ++k) {
            const int sk = static_cast<int>(Expunger12(s0 + k));
            const double tk = risingTime(sk);
            if (rem - tk < 0 || k == 12) {
                lagna = rem / tk * 30 + Expunger12(sk - 1) * 30;
                break;
            }
            rem -= tk;
        }
    }
    // The walk works on ayanamsha-added longitudes, so the ayanamsha is taken off again.
    return Expunger360(lagna - VAyanamsha);
}

double clsVakya::TrueSun(double k, double epicycle)
{
    const double mc = correctedMean(4320000, k, 0);
    const double apogee = wholeFraction(0.387 / CivilDays * k) * 360 + 77.13;
    double anomaly = apogee - mc;
    if (anomaly < 0)
        anomaly += 360;
    const double s = std::sin(DegToRad(anomaly));
    // The epicycle slides from the given size at anomaly 0 to 13.67 at 90, in the same way as
    // epicycleAt.
    const double e = epicycle - std::fabs(s) * (epicycle - 13.666666666666666);
    double result = mc + s * (EquationFactor * e);
    if (result > 360)
        result -= 360;
    if (result < 0)
        result += 360;
    return result;
}

double clsVakya::TrueMoon(double k, double epicycle)
{
    const double mc = correctedMean(57753336, k, 0);
    // The apogee rate is pulled back by its motion over CorrectionSpan, as correctedMean does for
    // the mean.
    double r = 488199 - 488199 / CivilDays * 360 * CorrectionSpan;
    if (r < 0)
        r += 360;
    const double apogee = wholeFraction(r / CivilDays * k) * 360 + 90;
    double anomaly = apogee - mc;
    if (anomaly < 0)
        anomaly += 360;
    const double s = std::sin(DegToRad(anomaly));
    const double e = epicycle - std::fabs(s) * (epicycle - 31.666666666666668);
    return ExpungeDbl(mc + s * (EquationFactor * e), 360);
}

double clsVakya::MeanSun(double k)
{
    double mc = correctedMean(4320000, k, 0);
    if (mc < 0)
        mc += 360;
    return mc;
}

double clsVakya::NodeLongitude(double k)
{
    // The mean node starts at an offset of 180. Subtracting it from 180 afterwards makes the
    // longitude run backward as k grows.
    double n = wholeFraction(232246 / CivilDays * k) * 360 + 180;
    if (n > 360)
        n -= 360;
    double nc = n - 232246 / CivilDays * 360 * CorrectionSpan;
    if (nc < 0)
        nc += 360;
    double result = 180 - nc;
    if (result < 0)
        result += 360;
    return result;
}

double clsVakya::StarPlanetLongi(double k, const StarPlanet &row)
{
    const double mc = correctedMean(row.revolutions, k, row.offset);
    const double sun = MeanSun(k);
    // For superior rows the mean comes from the planet's own revolutions and the fast apogee is
    // the mean Sun; inferior rows swap the two.
    const double mean = row.superior ? mc : sun;
    const double fastApogee = row.superior ? sun : mc;

    const auto fastEquation = [&row](double f) {
        if (f < 0)
            f += 360;
        const double s = std::sin(DegToRad(f));
        const double c = std::cos(DegToRad(f));
        const double p = epicycleAt(row.fast0, row.fast90, s) / 360;
        // Arc sine of p sin f / sqrt(p^2 + 2p cos f + 1), with p the epicycle size as a fraction
        // of 360.
        return RadToDeg(ArcSin(p * s / std::sqrt(p * p + 2 * p * c + 1)));
    };
    const auto slowEquation = [&row](double m) {
        if (m < 0)
            m += 360;
        const double s = std::sin(DegToRad(m));
        return EquationFactor * epicycleAt(row.slow0, row.slow90, s) * s;
    };

    const double slowApogee = wholeFraction(row.slowApogeeRevolutions / CivilDays * k) * 360 + row.slowApogeeOffset;
    // Four steps, in this order: half the fast equation, half the slow one, the full slow one
    // applied to the mean, then the full fast one. Each step uses the previous result.
    const double p1 = Expunger360(mean + fastEquation(fastApogee - mean) / 2);
    const double p2 = Expunger360(p1 + slowEquation(slowApogee - p1) / 2);
    const double p3 = Expunger360(mean + slowEquation(slowApogee - p2));
    return Expunger360(p3 + fastEquation(fastApogee - p3));
}
