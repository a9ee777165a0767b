#pragma once
// The muhurtha engine: the rules database, the muhurtha being searched, the
// window of the search, its samples and the best moment with its charts.
//
// One global instance (CurrentMuhurtha()) serves the program. A search
// (CheckMuhurtha over a span, CheckMuhuMoment for one moment) replaces
// everything the result operations read.
//
// A span whose last day lies before its first has no sample. That search
// ends in the empty result: GetBestDayMuhusCount() is 0, the best moment is
// the empty record (empty time and FructElems, a null date-time, score 0),
// BestMuhuPercent() is 0, and the three best charts are null.
#include "calc/SunRise.h"
#include "calc/VedicDay.h"
#include "muhurtha/ElementEval.h"
#include "muhurtha/MuhuMoment.h"
#include "muhurtha/ScoreBook.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class clsPlanets;
class clsGochara;

class clsMuhurtha {
public:
    // Opens the shipped EPHE/COMMON/MUHU.DAT read-only; a missing or broken
    // file raises DatabaseError and no engine exists.
    clsMuhurtha();
    // An engine over a rules database the caller opened (tests).
    explicit clsMuhurtha(DatabasePtr rulesDB);
    ~clsMuhurtha();
    clsMuhurtha(const clsMuhurtha &) = delete;
    clsMuhurtha &operator=(const clsMuhurtha &) = delete;

    // The working chart, moved to each sample; the caller may set a new one
    // that carries the text database before a search.
    std::shared_ptr<clsPlanets> Planets() const { return m_Planets; }
    void setPlanets(std::shared_ptr<clsPlanets> p) { m_Planets = std::move(p); }
    std::shared_ptr<clsPlanets> BestPlanets() const { return m_BestPlanets; }
    void setBestPlanets(std::shared_ptr<clsPlanets> p) { m_BestPlanets = std::move(p); }
    std::shared_ptr<clsPlanets> LagnaStartPlanets() const { return m_LagnaStartPlanets; }
    void setLagnaStartPlanets(std::shared_ptr<clsPlanets> p) { m_LagnaStartPlanets = std::move(p); }
    std::shared_ptr<clsPlanets> LagnaEndPlanets() const { return m_LagnaEndPlanets; }
    void setLagnaEndPlanets(std::shared_ptr<clsPlanets> p) { m_LagnaEndPlanets = std::move(p); }

    QString MuhuCode() const { return m_MuhuCode; }
    void setMuhuCode(const QString &v) { m_MuhuCode = v; }
    QString MuhuElements() const { return m_MuhuElements; }
    void setMuhuElements(const QString &v) { m_MuhuElements = v; }
    QString MuhuName() const { return m_MuhuName; }
    void setMuhuName(const QString &v) { m_MuhuName = v; }
    QString MuhuCategory() const { return m_MuhuCategory.toUpper(); } // "Marriage" gives "MARRIAGE"
    void setMuhuCategory(const QString &v) { m_MuhuCategory = v; }

    // Samples every day from firstDay to lastDay, from timeStart every 150
    // minutes while the time stays at or before timeEnd (hh.mm values) and
    // on the same date, at the place of `chart` (only read). A start of 24
    // or later is that time past the day's own midnight (24.30 is 00.30), so
    // each day's samples stay on that day.
    void CheckMuhurtha(const QString &name, const QString &category, const QDateTime &firstDay,
                       const QDateTime &lastDay, double timeStart, double timeEnd, clsPlanets &chart);

    double TimeStart() const { return m_TimeStart; }
    void setTimeStart(double v) { m_TimeStart = v; }
    double TimeEnd() const { return m_TimeEnd; }
    void setTimeEnd(double v) { m_TimeEnd = v; }

    // Scores the one moment that `chart` holds (only read).
    void CheckMuhuMoment(const QString &name, const QString &category, clsPlanets &chart);
    // Whether the last search was the check of one moment rather than the
    // search of a span.
    bool IsMomentCheck() const { return m_IsMomentCheck; }

    // Clears the list and adds "Category ---> name" for every muhurtha.
    void FillMuhuList(QStringList &list) const;

    QDateTime StartDate() const { return m_StartDate; }
    void setStartDate(const QDateTime &v) { m_StartDate = v; }
    QDateTime EndDate() const { return m_EndDate; }
    void setEndDate(const QDateTime &v) { m_EndDate = v; }

    int LagnaStartDeg(double longitude) const;

    // The muhurtha's name in the report language, through the working chart.
    QString GetMuhuName(const QString &code);

    QString BestMuhuTime() const { return m_BestMoment.Time; }
    QDateTime BestMuhuDate() const { return m_BestMoment.Date; }
    QString BestMuhuScore() const;
    QString BestMuhuFructElems() const { return m_BestMoment.Elems; }
    int GetBestDayMuhusCount() const { return int(m_BestDayMoments.size()) - 1; }
    // Index 0 is the empty record; an index outside 0..count raises SubscriptError.
    QDateTime GetDayMuhuDate(int i) const;
    QString GetDayMuhuTime(int i) const;
    int GetDayMuhuScore(int i) const;
    double BestMuhuPercent();
    int BestMuhuIndex() const;
    // The day of the best moment, from sunrise to sunrise, as the rules took
    // it; an empty day (weekday 0) when there is no best moment.
    VedicDay BestMuhuDay();
    // The 12-hour times at which the lagna of `moment` entered its sign and
    // leaves it, at the working chart's place; a time on another date than
    // the moment's carries that date ("22/11/2025 11:29 PM").
    QString GetLagnaStartTime(const QDateTime &moment);
    QString GetLagnaEndTime(const QDateTime &moment);
    QString GetMuhuPrediCode(const QString &name) const;
    bool GetHariShayan(int tithi, int vikramiMonth) const;
    bool GetKharMaas(int sunSign) const;

    // The samples of the last search, in search order.
    const QVector<MuhuMoment> &Moments() const { return m_Moments; }

private:
    friend struct SelectBestProbe; // the benchmark times the selection alone

    // Rules catalogue (clsMuhurtha.cpp)
    QString ValList() const { return m_ValList; }
    void setValList(const QString &v) { m_ValList = v; }
    QString FindMuhuCode(const QString &name, const QString &category) const;
    void LoadMuhu(const QString &code);
    int PresenceScore(const QString &code);
    bool IsMaxEffect(const QString &code);

    // Search (clsMuhurtha_Search.cpp)
    void BeginSearch(const QString &name, const QString &category);
    void InitMomentChart(clsPlanets &chart);
    int DayCount() const;
    void SearchRange();
    void EvaluateMoment();
    void TakeSample(double t);
    void EvaluateElements();
    void ResetScore() { setMomentScore(0); }
    int MomentScore() const { return m_MomentScore; }
    void setMomentScore(int v) { m_MomentScore = v; }

    // Elements (clsMuhurtha_Elements.cpp)
    // One item of the element list, parsed and looked up once per search
    // instead of at every sample.
    struct PreparedElement {
        ElementItem item;
        const ElementTest *test = nullptr; // null: an unknown code
        bool scored = false;               // score and fruct read yet
        int score = 0;
        QString fruct; // its FructElems entry
    };
    void PrepareElements();
    int EvaluateElement(PreparedElement &element, MomentFacts &facts, bool marriage);
    void ReportUnknownCode(const QString &code);

    // Best moment (clsMuhurtha_Best.cpp)
    void SelectBest();
    int GetMaxScore();
    std::shared_ptr<clsPlanets> ChartAt(const QDateTime &moment);
    QString LagnaTime(const QDateTime &moment, int signOffset);
    int checkedIndex(int i) const;

    std::shared_ptr<clsPlanets> m_Planets;
    std::shared_ptr<clsPlanets> m_BestPlanets;
    std::shared_ptr<clsPlanets> m_LagnaStartPlanets;
    std::shared_ptr<clsPlanets> m_LagnaEndPlanets;
    DatabasePtr m_MuhuDB;
    QString m_MuhuCode;
    QString m_MuhuName;
    QString m_MuhuCategory;
    QString m_ValList;
    int m_MomentScore = 0;
    QString m_MuhuElements;
    QDateTime m_StartDate;
    QDateTime m_EndDate;
    QVector<MuhuMoment> m_Moments;
    MuhuMoment m_BestMoment;
    QVector<MuhuMoment> m_BestDayMoments{MuhuMoment{}};
    std::shared_ptr<clsGochara> m_LagnaFinder;
    double m_TimeStart = 0;
    double m_TimeEnd = 0;

    ScoreBook m_Scores;              // SCORE rows of the current search
    QVector<PreparedElement> m_Elements; // ValList of the current search
    QSet<QString> m_ReportedUnknown; // unknown codes already shown in this search
    SunriseBook m_Sunrises;          // sunrises of the place by date, for this search
    bool m_IsMomentCheck = false;
};
