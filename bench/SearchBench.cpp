// The cost of the muhurtha search: one chart, the chart of a search's sample,
// whole searches over a day, a year and ten years, and the selection of the
// best moment.
//
// Each case is measured against the Swiss Ephemeris calls it makes itself:
// a first run of the case takes down every call its samples make (with their
// bodies, flags, moments and sidereal modes), and the timed runs alternate
// with replays of exactly those calls, so that the case and its floor see the
// machine alike. The counters:
//   samples/wall_s   samples per second on the wall clock
//   cpu_us/sample    processor time of the whole process (every thread of the
//                    search) per sample, in microseconds
//   floor_us/sample  processor time of the sample's own library calls alone
//   floor/sample     cpu_us/sample over floor_us/sample (median of the rounds)
//   bare/sample      cpu_us/sample over the library calls of one whole chart
//   calls/sample     library calls per sample in the floor
#include "BenchCharts.h"
#include "LibraryCalls.h"
#include "EntryBench.h"
#include "MergeBench.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "records/AyanamshaType.h"
#include "records/SettingsKeys.h"
#include "records/clsPerson.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using LibraryCalls::Tape;

struct SelectBestProbe {
    static void Run(clsMuhurtha &engine) { engine.SelectBest(); }
};

namespace {

QTemporaryDir *g_rulesDir = nullptr;

const QDate FirstDay(2026, 1, 1);
// Charts per batch in the cases of one chart.
constexpr int ChartsPerBatch = 100;
// A round of a case lasts at least this long before its floor is replayed.
constexpr double RoundSeconds = 0.05;

// The library calls of whole charts at the place of the searches, one every
// 150 minutes: the bare scale.
Tape g_bare;

void moveToStart(clsPlanets &chart)
{
    BenchCharts::SetDelhi(chart.clsPerson());
    BenchCharts::SetMoment(chart.clsPerson(), FirstDay, 6, 0);
}

void calculateBatch(clsPlanets &chart)
{
    moveToStart(chart);
    for (int i = 0; i < ChartsPerBatch; ++i) {
        chart.clsPerson().AddMinutes(150);
        chart.Calculate();
    }
}

Tape recordBare()
{
    clsPlanets chart;
    calculateBatch(chart); // the library opens its files outside the tape
    LibraryCalls::Start();
    calculateBatch(chart);
    return LibraryCalls::Stop(ChartsPerBatch);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs a case in rounds: a round is as many runs of the case as fill
// RoundSeconds, then the replay of their floor and of as many bare charts,
// out of the benchmark's timing. One benchmark iteration is one run.
class Rounds {
public:
    // `floor` holds the calls of one run; `runSeconds` is about what a run
    // takes on the wall clock.
    Rounds(benchmark::State &state, Tape floor, double runSeconds)
        : m_state(state), m_floor(std::move(floor)),
          m_perRound(std::max(1, int(std::ceil(RoundSeconds / std::max(runSeconds, 1e-9)))))
    {
    }

    // One run of the case, which returns its samples.
    void Run(const std::function<double()> &run)
    {
        const double wall = WallSeconds();
        const double cpu = ProcessSeconds();
        const double samples = run();
        m_roundCpu += ProcessSeconds() - cpu;
        m_wall += WallSeconds() - wall;
        m_roundSamples += samples;
        // The state counts its iterations only after the loop.
        ++m_runs;
        if (++m_runsInRound == m_perRound || m_runs == m_state.max_iterations)
            EndRound();
    }

    void Report()
    {
        auto &c = m_state.counters;
        c["samples/wall_s"] = m_wall > 0 ? m_samples / m_wall : 0;
        c["cpu_us/sample"] = m_samples > 0 ? m_cpu / m_samples * 1e6 : 0;
        c["floor_us/sample"] = m_floorSamples > 0 ? m_floorCpu / m_floorSamples * 1e6 : 0;
        c["floor/sample"] = median(m_floorRatios);
        c["bare/sample"] = median(m_bareRatios);
        c["calls/sample"] = m_floor.CallsPerSample();
    }

private:
    void EndRound()
    {
        m_state.PauseTiming();
        double floorCpu = 0;
        for (int i = 0; i < m_runsInRound; ++i)
            floorCpu += m_floor.Replay();
        const double floorSamples = m_floor.samples * m_runsInRound;
        // About as long as the floor, so that both meet the same load.
        const double bareCpu = g_bare.Replay();
        const int bareReplays = std::max(1, int(floorCpu / std::max(bareCpu, 1e-9)));
        double bareTotal = bareCpu;
        for (int i = 1; i < bareReplays; ++i)
            bareTotal += g_bare.Replay();
        m_state.ResumeTiming();

        const double perSample = m_roundCpu / m_roundSamples;
        if (floorCpu > 0 && floorSamples > 0)
            m_floorRatios.push_back(perSample / (floorCpu / floorSamples));
        m_bareRatios.push_back(perSample / (bareTotal / (g_bare.samples * bareReplays)));
        m_cpu += m_roundCpu;
        m_samples += m_roundSamples;
        m_floorCpu += floorCpu;
        m_floorSamples += floorSamples;
        m_roundCpu = 0;
        m_roundSamples = 0;
        m_runsInRound = 0;
    }

    benchmark::State &m_state;
    const Tape m_floor;
    const int m_perRound;
    benchmark::IterationCount m_runs = 0;
    int m_runsInRound = 0;
    double m_roundCpu = 0;
    double m_roundSamples = 0;
    double m_cpu = 0;
    double m_wall = 0;
    double m_samples = 0;
    double m_floorCpu = 0;
    double m_floorSamples = 0;
    std::vector<double> m_floorRatios;
    std::vector<double> m_bareRatios;
};

// The first run of a case, taken down: its floor and about how long it takes.
struct FirstRun {
    Tape floor;
    double seconds = 0;
};

// A whole chart, as the report pages and the best moment calculate it.
void BM_Calculate(benchmark::State &state)
{
    clsPlanets chart;
    calculateBatch(chart);
    FirstRun first;
    const double start = WallSeconds();
    LibraryCalls::Start();
    calculateBatch(chart);
    first.floor = LibraryCalls::Stop(ChartsPerBatch);
    first.seconds = WallSeconds() - start;
    Rounds rounds(state, std::move(first.floor), first.seconds);
    for (auto _ : state) {
        rounds.Run([&] {
            calculateBatch(chart);
            return double(ChartsPerBatch);
        });
    }
    rounds.Report();
}

// The chart of one sample of a search: what the rules read.
void BM_CalculateForRules(benchmark::State &state)
{
    clsPlanets chart;
    moveToStart(chart);
    clsPlanets::RulesBasis basis = chart.ReadRulesBasis();
    const auto batch = [&] {
        moveToStart(chart);
        for (int i = 0; i < ChartsPerBatch; ++i) {
            chart.clsPerson().AddMinutes(150);
            chart.CalculateForRules(basis);
        }
        return double(ChartsPerBatch);
    };
    batch();
    FirstRun first;
    const double start = WallSeconds();
    LibraryCalls::Start();
    batch();
    first.floor = LibraryCalls::Stop(ChartsPerBatch);
    first.seconds = WallSeconds() - start;
    Rounds rounds(state, std::move(first.floor), first.seconds);
    for (auto _ : state)
        rounds.Run(batch);
    rounds.Report();
}

// The muhurthas searched: a short list without sunrise, the shipped marriage,
// and the marriage with the two faults that read the day's sunrise.
enum class Rules { Short, Marriage, MarriageSunrise };

struct Muhurtha {
    const char *name;
    const char *category;
};

Muhurtha muhurthaOf(Rules r)
{
    if (r == Rules::Short)
        return {"Undergoing Surgery", "Miscellaneous"};
    return {"Marriage (Vivaha)", "Marriage"};
}

// A copy of the shipped rules whose marriage also scores the poison windows
// after sunrise ("VISHDAY", "VISHTITHI").
DatabasePtr rulesWithSunriseFaults()
{
    const QString copy = g_rulesDir->filePath(QStringLiteral("MUHU.DAT"));
    if (!QFile::exists(copy))
        QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    DatabasePtr db = Database::open(copy);
    for (const char *code : {"VISHDAY", "VISHTITHI"}) {
        const QString item = QString::fromLatin1(code);
        db->exec(QStringLiteral("UPDATE MUHU SET val = val || ',' || ?, Elements = Elements || ',' || ? "
                                "WHERE MCode = 'VIVAHA' AND instr(val, ?) = 0"),
                 {item, item, item});
    }
    return db;
}

std::unique_ptr<clsMuhurtha> engineFor(Rules r)
{
    if (r == Rules::MarriageSunrise)
        return std::make_unique<clsMuhurtha>(rulesWithSunriseFaults());
    return std::make_unique<clsMuhurtha>();
}

struct Window {
    double from;
    double to;
};

// The calculation settings of a case; the others keep the defaults.
struct Settings {
    int ayanType = AyanamshaType::Lahiri;
    int nodeMode = 1; // 1 mean node, 2 true node
};

// Sets the settings for as long as it lives.
class SettingsInForce {
public:
    explicit SettingsInForce(const Settings &s)
    {
        WriteSetting(Keys::AyanType, s.ayanType);
        WriteSetting(Keys::RahuKetuMode, s.nodeMode);
    }
    ~SettingsInForce()
    {
        const Settings defaults;
        WriteSetting(Keys::AyanType, defaults.ayanType);
        WriteSetting(Keys::RahuKetuMode, defaults.nodeMode);
    }
    SettingsInForce(const SettingsInForce &) = delete;
    SettingsInForce &operator=(const SettingsInForce &) = delete;
};

// The samples of a search are taken between its first report of progress
// (0) and the report that every day is sampled (100): the calls made there
// are the samples' own, without the working chart's set-up and the
// selection of the best moment.
class SampleCalls : public Progress {
public:
    void Arm() { m_armed = true; }
    void setValue(int value) override
    {
        if (m_armed && value == 0 && !LibraryCalls::Recording()) {
            LibraryCalls::Start();
        } else if (value == 100 && LibraryCalls::Recording()) {
            m_tape = LibraryCalls::Stop(0);
            m_armed = false;
        }
    }
    Tape Take(double samples)
    {
        Tape t = std::move(m_tape);
        t.samples = samples;
        m_tape = Tape{};
        return t;
    }

private:
    bool m_armed = false;
    Tape m_tape;
};

// `threads` as the engine takes it: 0 is one per processor.
void BM_Search(benchmark::State &state, Rules rules, int days, Window window, int threads, Settings settings)
{
    SettingsInForce inForce(settings);
    auto engine = engineFor(rules);
    engine->setSearchThreads(threads);
    const Muhurtha m = muhurthaOf(rules);
    clsPlanets place;
    BenchCharts::SetDelhi(place.clsPerson());
    const QDateTime first = FirstDay.startOfDay();
    const QDateTime last = FirstDay.addDays(days - 1).startOfDay();
    const auto search = [&] {
        engine->CheckMuhurtha(QString::fromUtf8(m.name), QString::fromUtf8(m.category), first, last, window.from,
                              window.to, place);
        return double(engine->SampleCount());
    };

    auto sink = std::make_shared<SampleCalls>();
    ProgressSink::set(sink);
    search(); // the threads, the library's files and the rules ready
    sink->Arm();
    const double start = WallSeconds();
    const double samples = search();
    const double seconds = WallSeconds() - start;
    Tape floor = sink->Take(samples);
    ProgressSink::set(nullptr);

    Rounds rounds(state, std::move(floor), seconds);
    for (auto _ : state)
        rounds.Run(search);
    state.counters["samples"] = samples;
    rounds.Report();
}

// The best moment of a year's marriage samples: the pick, the best chart and
// the two lagna searches.
void BM_SelectBest(benchmark::State &state)
{
    auto engine = engineFor(Rules::Marriage);
    const Muhurtha m = muhurthaOf(Rules::Marriage);
    clsPlanets place;
    BenchCharts::SetDelhi(place.clsPerson());
    engine->CheckMuhurtha(QString::fromUtf8(m.name), QString::fromUtf8(m.category), FirstDay.startOfDay(),
                          FirstDay.addDays(364).startOfDay(), 6.00, 18.00, place);
    for (auto _ : state)
        SelectBestProbe::Run(*engine);
    state.counters["samples"] = double(engine->SampleCount());
}

// Every case on the wall clock, and its processor time over all threads.
benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b, double minSeconds)
{
    return b->UseRealTime()->MeasureProcessCPUTime()->MinTime(minSeconds);
}

void registerSearches()
{
    // A long span gives few rounds in a short time; they need more time to
    // settle on a busy machine.
    struct Span {
        const char *label;
        int days;
        double minSeconds;
    };
    const Span spans[] = {{"1d", 1, 2.0}, {"1y", 365, 2.0}, {"10y", 3650, 8.0}};
    const std::pair<const char *, Window> windows[] = {{"06.00-18.00", {6.00, 18.00}},
                                                       {"00.00-23.59", {0.00, 23.59}}};
    const std::pair<const char *, Rules> rules[] = {
        {"Short", Rules::Short}, {"Marriage", Rules::Marriage}, {"MarriageSunrise", Rules::MarriageSunrise}};
    for (const auto &[ruleName, r] : rules) {
        for (const Span &span : spans) {
            for (const auto &[windowName, w] : windows) {
                const std::string name = std::string("Search/") + ruleName + "/" + span.label + "/" + windowName;
                timed(benchmark::RegisterBenchmark(name.c_str(), BM_Search, r, span.days, w, 0, Settings{}),
                      span.minSeconds)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    // The cost of a sample without the threads.
    for (const Span &span : spans) {
        const std::string name = std::string("SearchInOneThread/Marriage/") + span.label + "/00.00-23.59";
        timed(benchmark::RegisterBenchmark(name.c_str(), BM_Search, Rules::Marriage, span.days, windows[1].second, 1,
                                           Settings{}),
              span.minSeconds)
            ->Unit(benchmark::kMillisecond);
    }
    // Other settings, other calls: the Krishnamurti ayanamsha from the library
    // and the true node.
    timed(benchmark::RegisterBenchmark("SearchInOneThread/Marriage/1y/00.00-23.59/KP,TrueNode", BM_Search,
                                       Rules::Marriage, 365, windows[1].second, 1,
                                       Settings{AyanamshaType::KP, 2}),
          2.0)
        ->Unit(benchmark::kMillisecond);
}

// What one sample of a search at the default settings calls, as a check
// that the library's calls are taken down at all.
std::string sampleCalls()
{
    clsPlanets chart;
    moveToStart(chart);
    clsPlanets::RulesBasis basis = chart.ReadRulesBasis();
    chart.CalculateForRules(basis);
    LibraryCalls::Start();
    chart.CalculateForRules(basis);
    const Tape tape = LibraryCalls::Stop(1);
    return tape.calls.empty() ? std::string() : tape.Summary();
}

} // namespace

int main(int argc, char **argv)
{
    // The settings of a run of its own: the default ayanamsha and node mode,
    // whatever this user has chosen in the program.
    QTemporaryDir home;
    for (const char *folder : {"config", "data"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    // The entry window's cases drive the window itself, off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VelantorBench"));
    QCoreApplication::setOrganizationName(QStringLiteral("VelantorBench"));
    g_rulesDir = &home;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchCharts::SetNatalCharts();
    const std::string perSample = sampleCalls();
    if (perSample.empty()) {
        std::fprintf(stderr, "The library's calls are not taken down: link with the wrapped entry points.\n");
        return 1;
    }
    benchmark::AddCustomContext("calls_of_a_sample_chart", perSample);
    g_bare = recordBare();
    benchmark::AddCustomContext("calls_of_a_whole_chart", g_bare.Summary());

    timed(benchmark::RegisterBenchmark("Calculate", BM_Calculate), 1.0);
    timed(benchmark::RegisterBenchmark("CalculateForRules", BM_CalculateForRules), 1.0);
    registerSearches();
    timed(benchmark::RegisterBenchmark("SelectBest", BM_SelectBest), 1.0)->Unit(benchmark::kMillisecond);
    MergeBench::Register();
    EntryBench::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
