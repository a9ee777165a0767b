// The cost of the muhurtha search: one chart, the library calls under it,
// whole searches over a day, a year and ten years, and the selection of the
// best moment. Each case reports samples per second and what one sample costs
// on two scales measured just before it in the same process: bare/sample in
// bare chart calculations (the library calls of a whole chart alone), and
// floor/sample in floor calculations (the library calls for what the rules
// read).
#include "BareCalculation.h"
#include "BenchCharts.h"

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/clsPerson.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct SelectBestProbe {
    static void Run(clsMuhurtha &engine) { engine.SelectBest(); }
};

namespace {

QTemporaryDir *g_rulesDir = nullptr;

const QDate FirstDay(2026, 1, 1);

// The node mode of a chart made now, with this run's settings.
int nodeMode() { return clsPlanets().RahuKetuMode(); }

// The scales of a case, measured just before it: the machine may be busier
// now than when the run began.
struct Scales {
    double bare = 0;
    double floor = 0;
};

Scales scalesNow() { return {BareCalculationSeconds(5, 200), FloorCalculationSeconds(5, 300, nodeMode())}; }

// Samples per second, and the processor time of one sample (of every thread
// of the process) over that of one bare and of one floor calculation.
void reportRates(benchmark::State &state, double samples, double seconds, const Scales &scales)
{
    state.counters["samples/s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
    state.counters["bare/sample"] = seconds / samples / scales.bare;
    state.counters["floor/sample"] = seconds / samples / scales.floor;
}

void BM_Calculate(benchmark::State &state)
{
    clsPlanets chart;
    BenchCharts::SetDelhi(chart.clsPerson());
    BenchCharts::SetMoment(chart.clsPerson(), FirstDay, 6, 0);
    const Scales scales = scalesNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        chart.clsPerson().AddMinutes(150);
        chart.Calculate();
    }
    reportRates(state, double(state.iterations()), ProcessSeconds() - start, scales);
}

void BM_BareCalculation(benchmark::State &state)
{
    const BarePlace delhi{28.65, 77.2167};
    QDateTime ut(FirstDay.startOfDay(Qt::UTC).addSecs(30 * 60));
    const Scales scales = scalesNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        BareCalculation(ut, delhi);
        ut = ut.addSecs(150 * 60);
    }
    reportRates(state, double(state.iterations()), ProcessSeconds() - start, scales);
}

void BM_FloorCalculation(benchmark::State &state)
{
    const BarePlace delhi{28.65, 77.2167};
    const int node = nodeMode();
    QDateTime ut(FirstDay.startOfDay(Qt::UTC).addSecs(30 * 60));
    const Scales scales = scalesNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        FloorCalculation(ut, delhi, node);
        ut = ut.addSecs(150 * 60);
    }
    reportRates(state, double(state.iterations()), ProcessSeconds() - start, scales);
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

// `threads` as the engine takes it: 0 is one per processor.
void BM_Search(benchmark::State &state, Rules rules, int days, Window window, int threads)
{
    auto engine = engineFor(rules);
    engine->setSearchThreads(threads);
    const Muhurtha m = muhurthaOf(rules);
    clsPlanets place;
    BenchCharts::SetDelhi(place.clsPerson());
    const QDateTime first = FirstDay.startOfDay();
    const QDateTime last = FirstDay.addDays(days - 1).startOfDay();
    double samples = 0;
    const Scales scales = scalesNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        engine->CheckMuhurtha(QString::fromUtf8(m.name), QString::fromUtf8(m.category), first, last, window.from,
                              window.to, place);
        samples += double(engine->SampleCount());
    }
    const double seconds = ProcessSeconds() - start;
    state.counters["samples"] = double(engine->SampleCount());
    reportRates(state, samples, seconds, scales);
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

void registerSearches()
{
    struct Span {
        const char *label;
        int days;
    };
    const Span spans[] = {{"1d", 1}, {"1y", 365}, {"10y", 3650}};
    const std::pair<const char *, Window> windows[] = {{"06.00-18.00", {6.00, 18.00}},
                                                       {"00.00-23.59", {0.00, 23.59}}};
    const std::pair<const char *, Rules> rules[] = {
        {"Short", Rules::Short}, {"Marriage", Rules::Marriage}, {"MarriageSunrise", Rules::MarriageSunrise}};
    for (const auto &[ruleName, r] : rules) {
        for (const Span &span : spans) {
            for (const auto &[windowName, w] : windows) {
                const std::string name = std::string("Search/") + ruleName + "/" + span.label + "/" + windowName;
                benchmark::RegisterBenchmark(name.c_str(), BM_Search, r, span.days, w, 0)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    // The cost of a sample without the threads' own start.
    for (const Span &span : spans) {
        const std::string name = std::string("SearchInOneThread/Marriage/") + span.label + "/00.00-23.59";
        benchmark::RegisterBenchmark(name.c_str(), BM_Search, Rules::Marriage, span.days, windows[1].second, 1)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The settings of a run of its own: the default ayanamsha and node mode,
    // whatever this user has chosen in the program.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VelantorBench"));
    g_rulesDir = &home;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchCharts::SetNatalCharts();
    const double bare = BareCalculationSeconds(7, 4000);
    benchmark::AddCustomContext("bare_calculation_us", std::to_string(bare * 1e6));
    const double floorSeconds = FloorCalculationSeconds(7, 4000, nodeMode());
    benchmark::AddCustomContext("floor_calculation_us", std::to_string(floorSeconds * 1e6));

    benchmark::RegisterBenchmark("Calculate", BM_Calculate);
    benchmark::RegisterBenchmark("BareCalculation", BM_BareCalculation);
    benchmark::RegisterBenchmark("FloorCalculation", BM_FloorCalculation);
    registerSearches();
    benchmark::RegisterBenchmark("SelectBest", BM_SelectBest)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
