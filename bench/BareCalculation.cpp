#include "BareCalculation.h"

#include "calc/SweEphemeris.h"
#include "platform/VectorState.h"

#include <swephexp.h>

#include <time.h>

#include <algorithm>
#include <vector>

namespace {

double julianDay(const QDateTime &ut, double extraHours)
{
    const QDate d = ut.date();
    const double hour = ut.time().hour() + ut.time().minute() / 60.0 + extraHours;
    return swe_julday(d.year(), d.month(), d.day(), hour, SE_GREG_CAL);
}

// The Sun to the true node, as the chart asks for them (both nodes included).
void bodies(const QDateTime &ut, double extraHours)
{
    const double jd = julianDay(ut, extraHours);
    const double et = jd + swe_deltat(jd);
    double xx[6];
    char serr[AS_MAXCH];
    for (int body = SE_SUN; body <= SE_TRUE_NODE; ++body)
        swe_calc(et, body, 0, xx, serr);
}

void kpAyanamsha(const QDateTime &ut)
{
    const double jd = julianDay(ut, 0);
    const double dt = swe_deltat(jd);
    swe_set_sid_mode(SE_SIDM_KRISHNAMURTI, 0, 0);
    swe_get_ayanamsa(jd + dt);
}

} // namespace

double ProcessSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BareCalculation(const QDateTime &ut, const BarePlace &place)
{
    SweEphemeris::ensurePath();
    VectorState::ClearUpper(); // as the chart does, or Qt's leftovers slow the library
    // In the chart's order: the library keeps the last position of each body.
    bodies(ut, 0);
    double cusps[13];
    double angles[10];
    swe_houses(julianDay(ut, 0), place.latitude, place.longitude, 'P', cusps, angles);
    kpAyanamsha(ut); // the KP house cusps
    bodies(ut, 1);   // the positions an hour later
    kpAyanamsha(ut); // the KP lagna
}

void FloorCalculation(const QDateTime &ut, const BarePlace &place, int nodeMode)
{
    SweEphemeris::ensurePath();
    VectorState::ClearUpper();
    const double jd = julianDay(ut, 0);
    const double et = jd + swe_deltat(jd);
    double xx[6];
    char serr[AS_MAXCH];
    for (int body = SE_SUN; body <= SE_SATURN; ++body)
        swe_calc(et, body, 0, xx, serr);
    if (nodeMode == 1 || nodeMode == 2)
        swe_calc(et, nodeMode == 1 ? SE_MEAN_NODE : SE_TRUE_NODE, 0, xx, serr);
    // Any house system gives the lagna; the equal houses ask least beside it.
    double cusps[13];
    double angles[10];
    swe_houses(jd, place.latitude, place.longitude, 'E', cusps, angles);
    swe_get_ayanamsa(et);
}

namespace {

// The median round, so a burst of other work on the machine does not set the
// scale.
template <typename Call>
double medianSeconds(int rounds, int calls, Call call)
{
    const BarePlace delhi{28.65, 77.2167};
    std::vector<double> seconds;
    QDateTime ut(QDate(2026, 1, 1), QTime(0, 30), Qt::UTC);
    for (int round = 0; round < rounds; ++round) {
        const double start = ProcessSeconds();
        for (int i = 0; i < calls; ++i) {
            call(ut, delhi);
            ut = ut.addSecs(150 * 60);
        }
        seconds.push_back((ProcessSeconds() - start) / calls);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

} // namespace

double BareCalculationSeconds(int rounds, int calls)
{
    return medianSeconds(rounds, calls, [](const QDateTime &ut, const BarePlace &p) { BareCalculation(ut, p); });
}

double FloorCalculationSeconds(int rounds, int calls, int nodeMode)
{
    // The only sidereal mode the program uses; set once, as a search does.
    SweEphemeris::ensurePath();
    swe_set_sid_mode(SE_SIDM_KRISHNAMURTI, 0, 0);
    return medianSeconds(rounds, calls,
                         [nodeMode](const QDateTime &ut, const BarePlace &p) { FloorCalculation(ut, p, nodeMode); });
}
