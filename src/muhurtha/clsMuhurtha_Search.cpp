#include "muhurtha/clsMuhurtha.h"

#include "calc/clsPlanets.h"
#include "muhurtha/ChartFacts.h"
#include "muhurtha/SearchHours.h"
#include "muhurtha/WorkerPool.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "records/Common.h"
#include "records/clsPerson.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int StepMinutes = 150;
constexpr int DayMinutes = 24 * 60;
// Days of samples that make a further thread worth starting.
constexpr int DaysPerThread = 8;

void showProgress(int value)
{
    Progress &p = ProgressSink::current();
    p.setValue(value);
    p.yield();
}

int percentOf(int done, int days) { return int(float(done) / float(days) * 100.0f); }

// The samples of a day's hours: from the first minute every 150 minutes
// while the time stays at or before the last, past midnight included.
int samplesPerDay(const SearchHours &hours) { return 1 + (hours.last - hours.first) / StepMinutes; }

// What a calculation and the rules read of a record, field by field (a copy
// of the whole record would take its database along).
void copyRecord(const clsPerson &from, clsPerson &to)
{
    to.setDay(from.Day());
    to.setMonth(from.Month());
    to.setYear(from.Year());
    to.setHour(from.Hour());
    to.setMinutes(from.Minutes());
    to.setSeconds(from.seconds());
    to.setAMPM(from.AMPM());
    to.setName(from.Name());
    to.setPlace(from.place());
}

// Hands out the days of a search: each thread owns a run of consecutive
// days and takes them in order, so that the sunrises of the dates before
// and after a day (a moment's day can begin on the date before, and ends at
// the next crossing of the horizon) are ones the thread found itself, and
// no thread waits for another's but at the ends of its run. A thread that has done its own run takes the later
// half of the longest run left. Keeps the failure of the earliest day that
// failed; after a failure only the days before it are handed out, so that
// every day before it is sampled, as in a search in turn.
class DayShares {
public:
    DayShares(int days, int threads) : m_days(days), m_shares(size_t(threads))
    {
        for (int t = 0; t < threads; ++t)
            m_shares[size_t(t)] = {int(qint64(days) * t / threads), int(qint64(days) * (t + 1) / threads)};
    }

    int take(int thread)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int limit = m_error ? m_errorDay : m_days;
        Share &own = m_shares[size_t(thread)];
        if (own.next < std::min(own.end, limit))
            return own.next++;
        // Another's run, where two days at least are left: it keeps the
        // day it works on next.
        Share *longest = nullptr;
        int most = 1;
        for (Share &s : m_shares) {
            const int left = std::min(s.end, limit) - s.next;
            if (left > most) {
                most = left;
                longest = &s;
            }
        }
        if (!longest)
            return -1;
        own.end = std::min(longest->end, limit);
        own.next = own.end - most / 2;
        longest->end = own.next;
        return own.next++;
    }
    void dayDone()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
        m_changed.notify_all();
    }
    void failed(int day, int taken, std::exception_ptr error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_error || day < m_errorDay) {
            m_error = std::move(error);
            m_errorDay = day;
            m_errorTaken = taken;
        }
        m_changed.notify_all();
    }
    void threadEnded()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_ended;
        m_changed.notify_all();
    }
    // Waits a moment for another day to end; true while threads still run.
    bool waitWhileRunning(int threads)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int done = m_done;
        m_changed.wait_for(lock, std::chrono::milliseconds(50),
                           [&] { return m_done != done || m_ended == threads; });
        return m_ended < threads;
    }
    int done()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_done;
    }
    std::exception_ptr error() const { return m_error; }
    int errorDay() const { return m_errorDay; }
    int errorTaken() const { return m_errorTaken; }

private:
    struct Share {
        int next = 0;
        int end = 0;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const int m_days;
    std::vector<Share> m_shares; // by thread, the calling thread first
    int m_done = 0;
    int m_ended = 0;
    std::exception_ptr m_error;
    int m_errorDay = 0;
    int m_errorTaken = 0;
};

// Waits for the pool's threads however the caller leaves.
class PoolWaiter {
public:
    explicit PoolWaiter(WorkerPool *pool) : m_pool(pool) {}
    ~PoolWaiter()
    {
        if (m_pool)
            m_pool->wait();
    }
    PoolWaiter(const PoolWaiter &) = delete;
    PoolWaiter &operator=(const PoolWaiter &) = delete;

private:
    WorkerPool *m_pool;
};

} // namespace

void clsMuhurtha::CheckMuhurtha(const QString &name, const QString &category, const QDateTime &firstDay,
                                const QDateTime &lastDay, double timeStart, double timeEnd, clsPlanets &chart)
{
    setStartDate(firstDay);
    setEndDate(lastDay);
    setTimeStart(timeStart);
    setTimeEnd(timeEnd);
    m_IsMomentCheck = false;
    BeginSearch(name, category);
    InitMomentChart(chart);
    SearchRange();
    SelectBest();
}

void clsMuhurtha::CheckMuhuMoment(const QString &name, const QString &category, clsPlanets &chart)
{
    const QDateTime moment = chart.clsPerson().GetBirthDate();
    setStartDate(moment);
    setEndDate(moment);
    m_IsMomentCheck = true;
    BeginSearch(name, category);
    InitMomentChart(chart);
    EvaluateMoment();
    SelectBest();
}

void clsMuhurtha::BeginSearch(const QString &name, const QString &category)
{
    // The score rows and the unknown codes already shown belong to one search.
    m_Scores.clear();
    m_ReportedUnknown.clear();
    m_Sunrises.clear();
    LoadMuhu(FindMuhuCode(name, category));
    PrepareElements();
}

void clsMuhurtha::InitMomentChart(clsPlanets &chart)
{
    clsPerson &to = m_Planets->clsPerson();
    const clsPerson &from = chart.clsPerson();
    const QDate day = StartDate().date();
    to.setDay(day.day());
    to.setMonth(day.month());
    to.setYear(day.year());
    to.setHour(from.Hour());
    to.setMinutes(from.Minutes());
    to.setSeconds(from.seconds());
    to.setPlace(from.place(), clsPerson::PlaceCopy::WithoutTimeCorrection);
    m_Planets->Calculate();
    // Every moment of the search is at this place.
    m_Sunrises.bind(*m_Planets);
}

int clsMuhurtha::DayCount() const { return int(StartDate().date().daysTo(EndDate().date())) + 1; }

void clsMuhurtha::SearchRange()
{
    // An empty span stores no sample, so the previous search's samples
    // cannot pass for this one's.
    ClearSamples();
    const int n = DayCount();
    if (n < 1)
        return;
    showProgress(0);
    ReportUnknownCodes();
    // Every day starts on its own date (a start of hour 24 at its own
    // midnight), so the days need not be taken in turn, and each has as many
    // samples as the first; hours that end before they start run on into
    // the next date.
    const SearchHours hours = SearchHoursOf(TimeStart(), TimeEnd());
    const int firstMinute = hours.first;
    const int perDay = samplesPerDay(hours);
    ResizeSamples(n * perDay);
    SampleDaysInThreads(n, perDay, firstMinute);
    FinishWorkingChart(true);
}

void clsMuhurtha::EvaluateMoment()
{
    ClearSamples();
    showProgress(0);
    ReportUnknownCodes();
    Sampler s = MainSampler();
    const double t = Num::toDouble(m_Planets->clsPerson().GetBirthTime());
    ResizeSamples(1);
    TakeSample(s, int(std::floor(t)), MinutesPart(t), 0, m_Moments.data());
    FinishWorkingChart(false);
    showProgress(100);
}

clsMuhurtha::Sampler clsMuhurtha::MainSampler()
{
    Sampler s;
    s.chart = m_Planets.get();
    s.basis = m_Planets->ReadRulesBasis();
    s.sunrises = std::make_unique<SunriseBook>(&m_Sunrises);
    s.sunrises->bind(*m_Planets);
    return s;
}

clsMuhurtha::Sampler clsMuhurtha::ExtraSampler(const clsPlanets::RulesBasis &basis)
{
    // Made here, in the calling thread: a new chart reads the settings store.
    Sampler s;
    s.ownChart = std::make_unique<clsPlanets>();
    s.ownChart->setRahuKetuMode(m_Planets->RahuKetuMode());
    copyRecord(m_Planets->clsPerson(), s.ownChart->clsPerson());
    s.chart = s.ownChart.get();
    s.basis = basis;
    s.basis.siderealModeSet = false; // the library's mode is per thread
    // A book of the thread's own: its days are its own run, and the
    // sunrises they ask for are found in the thread (see DayShares).
    s.sunrises = std::make_unique<SunriseBook>();
    s.sunrises->bind(*m_Planets);
    return s;
}

void clsMuhurtha::SampleDaysInThreads(int days, int perDay, int firstMinute)
{
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = m_SearchThreads > 0 ? m_SearchThreads : processors;
    const int threads = std::clamp(days / DaysPerThread, 1, wanted);

    Sampler own = MainSampler();
    std::vector<Sampler> extra;
    for (int i = 1; i < threads; ++i)
        extra.push_back(ExtraSampler(own.basis));

    DayShares shares(days, threads);
    // Each day writes only its own samples, into a list sized beforehand.
    MuhuMoment *samples = m_Moments.data();
    const auto sampleDays = [&](Sampler &s, int thread) {
        const bool callingThread = thread == 0;
        for (int day = shares.take(thread); day >= 0; day = shares.take(thread)) {
            int taken = 0;
            try {
                SampleDay(s, day, perDay, firstMinute, samples, taken);
            } catch (...) {
                shares.failed(day, taken, std::current_exception());
                break;
            }
            shares.dayDone();
            if (callingThread)
                showProgress(percentOf(shares.done(), days));
        }
    };
    {
        const int others = int(extra.size());
        if (others > 0) {
            if (!m_Workers)
                m_Workers = std::make_unique<WorkerPool>();
            m_Workers->start(others, [&shares, &sampleDays, &extra](int i) {
                sampleDays(extra[size_t(i)], i + 1);
                shares.threadEnded();
            });
        }
        PoolWaiter waiter(others > 0 ? m_Workers.get() : nullptr);
        sampleDays(own, 0);
        // The window repaints while the other threads finish their days.
        while (shares.waitWhileRunning(others))
            showProgress(percentOf(shares.done(), days));
    }
    // The best moment's pages ask again for the sunrises the threads found.
    for (Sampler &s : extra)
        m_Sunrises.takeFrom(*s.sunrises);
    if (shares.error()) {
        // As a search in turn leaves it: the samples before the failure.
        const int kept = shares.errorDay() * perDay + shares.errorTaken();
        m_Moments.resize(kept);
        m_Presence.resize(size_t(kept) * size_t(m_PresenceWords));
        std::rethrow_exception(shares.error());
    }
    showProgress(100);
}

void clsMuhurtha::SampleDay(Sampler &s, int day, int perDay, int firstMinute, MuhuMoment *samples, int &taken)
{
    const QDate date = StartDate().date().addDays(day);
    clsPerson &person = s.chart->clsPerson();
    int onDate = -1; // days past the day's date that the record holds
    for (taken = 0; taken < perDay; ++taken) {
        const int minute = firstMinute + taken * StepMinutes;
        // A sample past midnight has the next date, and its rules take their
        // day from the latest sunrise before it.
        const int dateOffset = minute / DayMinutes;
        if (dateOffset != onDate) {
            const QDate d = date.addDays(dateOffset);
            person.setDay(d.day());
            person.setMonth(d.month());
            person.setYear(d.year());
            onDate = dateOffset;
        }
        const int ofDay = minute % DayMinutes;
        TakeSample(s, ofDay / 60, ofDay % 60, day * perDay + taken, samples);
    }
}

void clsMuhurtha::TakeSample(Sampler &s, int hour, int minutes, int index, MuhuMoment *samples)
{
    clsPlanets &chart = *s.chart;
    clsPerson &person = chart.clsPerson();
    person.setHour(hour);
    person.setMinutes(minutes);
    person.setAMPM(hour >= 12 ? 2 : 1);
    chart.CalculateForRules(s.basis);
    ChartFacts facts(chart, m_Natal, s.sunrises.get());
    const int score = EvaluateElements(facts, PresenceOf(index));
    MuhuMoment &sample = samples[index];
    sample.Date = person.GetBirthDate();
    sample.Score = score;
    sample.Time = person.GetBirthTime();
}

void clsMuhurtha::FinishWorkingChart(bool movedOn)
{
    if (m_Moments.isEmpty())
        return;
    clsPerson &person = m_Planets->clsPerson();
    person.SetBirthDate(m_Moments.last().Date);
    m_Planets->Calculate();
    if (!movedOn)
        return;
    const QDate before = person.GetBirthDate().date();
    person.AddMinutes(StepMinutes);
    if (before.daysTo(person.GetBirthDate().date()) < 1)
        person.AddDays(1);
}
