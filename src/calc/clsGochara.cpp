#include "calc/clsGochara.h"

#include "calc/SignRules.h"
#include "calc/clsPlanets.h"
#include "records/Globals.h"
#include "records/clsPerson.h"

#include <cmath>

namespace {

using namespace PlanetIndex;

bool isNode(int body) { return body == Rahu || body == Ketu; }
bool isSlowOuter(int body) { return body == Mars || body == Jupiter || body == Saturn; }

} // namespace

clsGochara::Steps clsGochara::stepsOf(int body)
{
    switch (body) {
    case Lagna: return {3.5, 5, 5};
    case Sun: return {1450, 5000, 30};
    case Mercury: return {1200, 5000, 30};
    case Venus: return {1300, 5000, 30};
    case Mars: return {1800, 8000, 30};
    case Jupiter: return {9500, 50000, 30};
    case Saturn: return {10000, 40000, 30};
    case Moon: return {105, 300, 30};
    case Rahu:
    case Ketu: return {23000, 60000, 30};
    case Uranus: return {28000, 60000, 30};
    case Neptune:
    case Pluto: return {50000, 120000, 30};
    default: return {0, 0, 0};
    }
}

std::shared_ptr<clsPlanets> clsGochara::Gochara(int body, double target, double tolerance,
                                                clsPlanets &source)
{
    return search(body, target, tolerance, source, true);
}

std::shared_ptr<clsPlanets> clsGochara::GocharaMoment(int body, double target, double tolerance,
                                                      clsPlanets &source)
{
    return search(body, target, tolerance, source, false);
}

std::shared_ptr<clsPlanets> clsGochara::search(int body, double target, double tolerance, clsPlanets &source,
                                               bool wholeResult)
{
    m_wholeResult = wholeResult;
    m_reached = false;
    m_hasPrevious = false;
    m_prevLongitude = 0;
    m_prevMove = 0;
    m_prevMoment = QDateTime();

    m_basis.reset();
    m_work = std::make_shared<clsPlanets>();
    m_start = std::make_shared<clsPlanets>();
    source.CopySettingTo(*m_work);
    source.CopySettingTo(*m_start);
    m_body = body;
    m_target = target;
    m_tolerance = tolerance;
    recalculate(*m_start);
    recalculate(*m_work);

    m_iteration = 0;
    QDateTime lastMoment = m_work->clsPerson().GetBirthDate();
    double lastDelta = SignRules::arcDelta(m_target, bodyLongitude());
    for (;;) {
        ++m_iteration;
        const double move = chooseMove();
        m_work->clsPerson().AddMinutes(move);
        recalculate(*m_work);
        if (withinTolerance()) {
            m_reached = true;
            break;
        }
        // A body faster than twice the tolerance per minute (the lagna at
        // some latitudes) may pass the target between two whole minutes;
        // the nearer of them is then as close as the search can come.
        const QDateTime moment = m_work->clsPerson().GetBirthDate();
        const double delta = SignRules::arcDelta(m_target, bodyLongitude());
        // A jump of more than a few degrees in one minute is no passage (the
        // lagna flips to the opposite point inside the polar circles).
        const bool passed = (lastDelta < 0) != (delta < 0) && std::fabs(lastDelta) + std::fabs(delta) <= 2;
        if (std::llabs(lastMoment.secsTo(moment)) == 60 && passed) {
            if (std::fabs(lastDelta) < std::fabs(delta)) {
                m_work->clsPerson().AddMinutes(lastMoment < moment ? -1 : 1);
                recalculate(*m_work);
            }
            m_reached = true;
            break;
        }
        lastMoment = moment;
        lastDelta = delta;
        if (m_iteration >= MaxMoves)
            break;
    }
    finishWorkingChart();
    return m_work;
}

void clsGochara::recalculate(clsPlanets &chart)
{
    if (m_body != Lagna) {
        chart.Calculate();
        return;
    }
    // The lagna needs no planets, and the place and the settings stay those
    // of the search's start. The record is kept as the whole calculation
    // would take it, for the one at the moment found.
    if (&chart == m_work.get())
        m_workRecord = chart.clsPerson();
    if (!m_basis)
        m_basis = chart.ReadRulesBasis();
    chart.CalculateLagna(*m_basis);
}

void clsGochara::finishWorkingChart()
{
    if (m_body != Lagna || !m_wholeResult)
        return;
    m_work->clsPerson() = m_workRecord;
    m_work->Calculate();
}

double clsGochara::bodyLongitude() const { return m_work->LysPlnt(m_body); }

bool clsGochara::withinTolerance() const
{
    // Around the circle, so a target of 0 or 360 is met from either side.
    return std::fabs(SignRules::arcDelta(m_target, bodyLongitude())) * 60 <= m_tolerance;
}

double clsGochara::chooseMove()
{
    const Steps st = stepsOf(m_body);
    const double N = st.nominal;
    const double X = st.maximum;
    const double E = st.nearDeg;
    const double L = bodyLongitude();
    const double v = m_work->PlanetSpeed(m_body);
    const double P = m_prevLongitude;
    const double M0 = m_prevMove;

    // The distance to go, in arc-minutes; negative moves back in time.
    const double D = SignRules::arcDelta(L, m_target) * 60;
    const bool nearTarget = std::fabs(D / 60) < E;

    // Minutes per degree of the last move; none without a previous move or
    // when the longitude did not change.
    const double moved = m_hasPrevious ? SignRules::arcDelta(L, P) : 0;
    const double observed = (moved == 0 || M0 == 0) ? 0 : std::fabs(M0 / moved);
    // Minutes per degree at the present speed; a body at a station has no
    // such step, and the maximum stands in for it.
    const double e = v == 0 ? X : std::fabs(60 / v);

    double S = (M0 != 0 && moved != 0) ? observed : N;
    if (nearTarget && e < X)
        S = e;
    if (S > X) {
        if (isSlowOuter(m_body))
            S = (N + e) / 2;
        else
            S = nearTarget ? N : (N + e) / 2;
    }
    if (v < 0) {
        if (isSlowOuter(m_body)) {
            if (nearTarget)
                S = N + e;
        } else {
            S = nearTarget ? N : (N + e) / 2;
        }
    }
    if (m_body != Mars && S > X)
        S = X;
    // The lagna always moves forward; the table's retrograde test has no
    // hour-later entry for it.
    if (m_body != Lagna && !isNode(m_body) && m_work->RetroGrade(m_body) && std::fabs(D) <= 120)
        S *= 2;
    if (S < 1)
        S = observed;
    if (S == 0)
        S = N;
    if (S < 1 && m_body == Mercury)
        S = N;

    double move = D / 60 * S;
    if (move > -1 && move < 0)
        move = -1;
    else if (move > 0 && move < 1)
        move = 1;
    if (isNode(m_body))
        move = -move;

    m_hasPrevious = true;
    m_prevLongitude = L;
    m_prevMoment = m_work->clsPerson().GetBirthDate();
    m_prevMove = move;
    return move;
}

clsGochara &SharedGochara()
{
    if (!Globals::SharedGochara)
        Globals::SharedGochara = std::make_shared<clsGochara>();
    return *Globals::SharedGochara;
}
