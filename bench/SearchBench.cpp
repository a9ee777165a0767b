// The cost of the muhurtha search: one chart, the library calls under it,
// whole searches over a day, a year and ten years, and the selection of the
// best moment. Each case reports samples per second and, as bare/sample, how
// many bare chart calculations (the library calls alone) one sample costs.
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

// The scale of a case, measured just before it: the machine may be busier
// now than when the run began.
double bareSecondsNow() { return BareCalculationSeconds(5, 200); }

// Samples per second of processor time, and the processor time of one sample
// over that of one bare calculation.
void reportRates(benchmark::State &state, double samples, double seconds, double bareSeconds)
{
    state.counters["samples/s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
    state.counters["bare/sample"] = seconds / samples / bareSeconds;
}

void BM_Calculate(benchmark::State &state)
{
    clsPlanets chart;
    BenchCharts::SetDelhi(chart.clsPerson());
    BenchCharts::SetMoment(chart.clsPerson(), FirstDay, 6, 0);
    const double bare = bareSecondsNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        chart.clsPerson().AddMinutes(150);
        chart.Calculate();
    }
    reportRates(state, double(state.iterations()), ProcessSeconds() - start, bare);
}

void BM_BareCalculation(benchmark::State &state)
{
    const BarePlace delhi{28.65, 77.2167};
    QDateTime ut(FirstDay.startOfDay(Qt::UTC).addSecs(30 * 60));
    const double bare = bareSecondsNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        BareCalculation(ut, delhi);
        ut = ut.addSecs(150 * 60);
    }
    reportRates(state, double(state.iterations()), ProcessSeconds() - start, bare);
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

void BM_Search(benchmark::State &state, Rules rules, int days, Window window)
{
    auto engine = engineFor(rules);
    const Muhurtha m = muhurthaOf(rules);
    clsPlanets place;
    BenchCharts::SetDelhi(place.clsPerson());
    const QDateTime first = FirstDay.startOfDay();
    const QDateTime last = FirstDay.addDays(days - 1).startOfDay();
    double samples = 0;
    const double bare = bareSecondsNow();
    const double start = ProcessSeconds();
    for (auto _ : state) {
        engine->CheckMuhurtha(QString::fromUtf8(m.name), QString::fromUtf8(m.category), first, last, window.from,
                              window.to, place);
        samples += double(engine->Moments().size());
    }
    const double seconds = ProcessSeconds() - start;
    state.counters["samples"] = double(engine->Moments().size());
    reportRates(state, samples, seconds, bare);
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
    state.counters["samples"] = double(engine->Moments().size());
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
                benchmark::RegisterBenchmark(name.c_str(), BM_Search, r, span.days, w)
                    ->Unit(benchmark::kMillisecond);
            }
        }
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

    benchmark::RegisterBenchmark("Calculate", BM_Calculate);
    benchmark::RegisterBenchmark("BareCalculation", BM_BareCalculation);
    registerSearches();
    benchmark::RegisterBenchmark("SelectBest", BM_SelectBest)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
