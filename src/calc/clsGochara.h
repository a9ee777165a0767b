#pragma once
// The ingress finder: from the moment of a chart, when does a body (or the
// lagna) stand at a given sidereal longitude? It moves a copy of the chart
// through time in whole-minute steps, recalculating it each time, until the
// body is within a tolerance of the target or the iteration limit is met.
#include "calc/clsPlanets.h"
#include "records/clsPerson.h"

#include <QDateTime>

#include <memory>
#include <optional>

class clsGochara {
public:
    clsGochara() = default;

    // The chart of the moment at which `body` (PlanetIndex, 0 the lagna)
    // stands within `tolerance` arc-minutes of `target` degrees, searched
    // from the moment of `source`, which is not moved. The result is a new
    // calculator with no text database; a later call leaves it untouched.
    // After 26 moves the search gives up and returns the last chart; ask
    // Reached() to tell the two apart.
    std::shared_ptr<clsPlanets> Gochara(int body, double target, double tolerance, clsPlanets &source);
    // As Gochara, for a caller that reads only the moment found (the result's
    // record): a lagna search then leaves the result calculated for the
    // lagna alone instead of whole, which saves a chart per search.
    std::shared_ptr<clsPlanets> GocharaMoment(int body, double target, double tolerance, clsPlanets &source);

    // True when the last search ended with the body within the tolerance,
    // or on the nearer of the two whole minutes between which it passes the
    // target; false when it gave up after MaxMoves.
    bool Reached() const { return m_reached; }
    // The number of moves the last search made (1 to 26).
    int Iterations() const { return m_iteration; }

    std::shared_ptr<clsPlanets> WorkingChart() const { return m_work; }
    void setWorkingChart(std::shared_ptr<clsPlanets> chart) { m_work = std::move(chart); }

    static constexpr int MaxMoves = 26;

private:
    struct Steps {
        double nominal; // minutes of time per degree of motion
        double maximum;
        double nearDeg; // degrees
    };
    static Steps stepsOf(int body);

    std::shared_ptr<clsPlanets> search(int body, double target, double tolerance, clsPlanets &source,
                                       bool wholeResult);
    // Calculates a chart of the search: for the lagna only its part of the
    // chart, and the whole working chart once at the end.
    void recalculate(clsPlanets &chart);
    void finishWorkingChart();
    double chooseMove();
    bool withinTolerance() const;
    double bodyLongitude() const;

    std::shared_ptr<clsPlanets> m_work;
    std::shared_ptr<clsPlanets> m_start;
    std::optional<clsPlanets::RulesBasis> m_basis; // of a lagna search, read at its first step
    clsPerson m_workRecord; // the working record before its last calculation
    bool m_wholeResult = true; // the result is calculated whole
    int m_body = 0;
    double m_target = 0;
    double m_tolerance = 0;
    int m_iteration = 0;
    bool m_reached = false;
    bool m_hasPrevious = false;
    double m_prevLongitude = 0;
    double m_prevMove = 0;
    QDateTime m_prevMoment;
};

// The shared finder of the best-moment selection, created on first use.
clsGochara &SharedGochara();
