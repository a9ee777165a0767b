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
#include "calc/clsPlanets.h"
#include "muhurtha/ChartFacts.h"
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
#include <vector>

class clsPlanets;
class clsGochara;
class WorkerPool;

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
    // minutes while the time stays at or before timeEnd (hh.mm values), at
    // the place of `chart` (only read). A start of 24 or later is that time
    // past the day's own midnight (24.30 is 00.30); an end of 24.00 is the
    // end of the date; an end before the start, or past 24.00, is on the
    // next date, so a night from 22.00 to 04.00 is sampled whole, each
    // sample with its own date (see SearchHours.h).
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
    // True when the last search took samples and every one of them lies
    // under a prohibition: the span holds no permitted moment, and the best
    // moment is only the least bad one.
    bool NoPermittedMoment() const { return m_NoPermittedMoment; }
    // What closes the best moment, in list order: the codes of the
    // prohibitions present, and the doshas present when they are enough
    // together to close it.
    QStringList BestMuhuProhibitions() const;
    int BestMuhuIndex() const;
    // The day of the best moment, from sunrise to sunrise, as the rules took
    // it; an empty day (weekday 0) when there is no best moment.
    VedicDay BestMuhuDay();
    // The 12-hour times at which the lagna of `moment` entered its sign and
    // leaves it, at the working chart's place; a time on another date than
    // the moment's carries that date ("22/11/2025 11:29 PM").
    QString GetLagnaStartTime(const QDateTime &moment);
    QString GetLagnaEndTime(const QDateTime &moment);
    // The window of the best moment of a span search: the part of its
    // lagna's span within the dates and hours searched over which every
    // finding of the best moment holds, each minute with the same elements
    // of the list present and the same panchanga, weekday, month and signs
    // as the best moment. Start and end are its first and its last minute;
    // both null after the check of one moment or a search without samples.
    QDateTime BestWindowStart() const { return m_WindowStart; }
    QDateTime BestWindowEnd() const { return m_WindowEnd; }
    // The codes present at the best moment under which the texts avoid every
    // beginning, in list order: the prohibitions and the elements that the
    // rules mark as barring every beginning (Rahu kaal, Bhadra).
    QStringList BestMuhuBars();
    QString GetMuhuPrediCode(const QString &name) const;
    bool GetHariShayan(int tithi, int vikramiMonth) const;
    bool GetKharMaas(int sunSign) const;

    // The samples of the last search, in search order. The search writes the
    // FructElems texts of the best moment and its day; the others are written
    // here, at the first call after the search.
    const QVector<MuhuMoment> &Moments() const;
    // How many samples the last search took, without writing their texts.
    int SampleCount() const { return int(m_Moments.size()); }

    // How many threads a search spreads its days over: at most this many
    // (0, the default, is one per processor), and fewer for a short span.
    // Results and their order do not depend on it.
    int SearchThreads() const { return m_SearchThreads; }
    void setSearchThreads(int n) { m_SearchThreads = n; }

    // The minutes the best moment's window tests besides its steps, from the
    // midnight opening `day`, for the hours `firstMinute` to `lastMinute` at
    // the place of `chart`: round each change of the day that may come and
    // go within one step, the ends of the Rahu kaals shorter than a step and
    // the sunrises, sunsets and civil midnights that lie within a step of
    // one another.
    std::vector<int> DayEdges(clsPlanets &chart, const QDate &day, int firstMinute, int lastMinute);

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
    // What samples moments in one thread: its working chart (the engine's
    // own in the calling thread) and what the chart reads once per search.
    struct Sampler {
        clsPlanets *chart = nullptr;
        std::unique_ptr<clsPlanets> ownChart;
        clsPlanets::RulesBasis basis;
        std::unique_ptr<SunriseBook> sunrises; // in front of the search's own
    };
    void BeginSearch(const QString &name, const QString &category);
    void InitMomentChart(clsPlanets &chart);
    int DayCount() const;
    void SearchRange();
    void EvaluateMoment();
    Sampler MainSampler();
    Sampler ExtraSampler(const clsPlanets::RulesBasis &basis);
    // Spreads the days over the threads; each day has `perDay` samples from
    // `firstMinute` of its own date on.
    void SampleDaysInThreads(int days, int perDay, int firstMinute);
    // `taken` counts the day's samples stored so far.
    void SampleDay(Sampler &s, int day, int perDay, int firstMinute, MuhuMoment *samples, int &taken);
    // Calculates the sampler's chart at `hour`:`minutes` of its record's date
    // and stores the sample at `index` of `samples` (the list's own data,
    // taken once before threads write into it).
    void TakeSample(Sampler &s, int hour, int minutes, int index, MuhuMoment *samples);
    // The working chart holds the last sample calculated whole, while its
    // record has moved on as the search left it.
    void FinishWorkingChart(bool movedOn);

    // Samples (clsMuhurtha_Elements.cpp)
    void ClearSamples();
    void ResizeSamples(int count);
    // The present elements of each sample, one bit each in list order.
    quint64 *PresenceOf(int index) { return m_Presence.data() + size_t(index) * m_PresenceWords; }
    const quint64 *PresenceOf(int index) const { return m_Presence.data() + size_t(index) * m_PresenceWords; }
    QString FructElemsOf(int index) const;

    // Elements (clsMuhurtha_Elements.cpp)
    // One item of the element list, parsed, looked up and scored once per
    // search instead of at every sample.
    struct PreparedElement {
        ElementItem item;
        const ElementTest *test = nullptr; // null: an unknown code
        int score = 0;
        QString fruct; // its FructElems entry
        int dosha = -1; // ScoreBook::DoshaIndex of its code
    };
    void PrepareElements();
    void ReportUnknownCodes();
    // The sample's score; marks the present elements in `presence`.
    int EvaluateElements(MomentFacts &facts, quint64 *presence) const;
    void ReportUnknownCode(const QString &code);

    // Best moment (clsMuhurtha_Best.cpp)
    void SelectBest();
    int GetMaxScore();
    bool IsProhibited(int index) const;
    std::shared_ptr<clsPlanets> ChartAt(const QDateTime &moment);
    QString LagnaTime(const QDateTime &moment, int signOffset);

    // Window of the best moment (clsMuhurtha_Window.cpp)
    void FindBestWindow();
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
    QString m_MuhuElements;
    QDateTime m_StartDate;
    QDateTime m_EndDate;
    mutable QVector<MuhuMoment> m_Moments; // FructElems written on demand
    mutable bool m_AllElemsWritten = true;
    std::vector<quint64> m_Presence;
    int m_PresenceWords = 0;
    int m_SearchThreads = 0;
    std::unique_ptr<WorkerPool> m_Workers; // kept from search to search
    MuhuMoment m_BestMoment;
    QVector<MuhuMoment> m_BestDayMoments{MuhuMoment{}};
    std::shared_ptr<clsGochara> m_LagnaFinder;
    QDateTime m_WindowStart;
    QDateTime m_WindowEnd;
    double m_TimeStart = 0;
    double m_TimeEnd = 0;

    ScoreBook m_Scores;              // SCORE rows of the current search
    QVector<PreparedElement> m_Elements; // ValList of the current search
    bool m_IsMarriage = false;           // MuhuCategory of the current search
    NatalMoons m_Natal;                  // the persons' charts at the search's start
    QSet<QString> m_ReportedUnknown; // unknown codes already shown in this search
    SunriseBook m_Sunrises;          // sunrises of the place by date, for this search
    bool m_IsMomentCheck = false;
    bool m_NoPermittedMoment = false;
};
