/*
 * Times merging a person file into records. BM_Merge first writes n generated rows to a file
 * through the shipped export template. Each iteration then copies the shipped records fresh and
 * opens them untimed, times MergeFile, and closes the database untimed. A run fails unless exactly
 * n persons are merged.
 */
#include "MergeBench.h"

#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "records/PersonExchange.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QVariantList person(int i)
{
    // Example: i = 13 gives sex 2, day 14, month 2, year 1913, 13:13, and an AM/PM flag of 2
    // because the hour is 12 or later.
    return {QStringLiteral("Person %1").arg(i), 1 + i % 2, 1 + i % 28, 1 + i % 12, 1900 + i % 100, i % 24, i % 60,
            0, i % 24 >= 12 ? 2 : 1, QStringLiteral("India"), QStringLiteral("028"), 39, QStringLiteral("N"),
            QStringLiteral("077"), 13, QStringLiteral("E"), QStringLiteral("Delhi"), QStringLiteral("+05.30")};
}

// Each run merges the file into a fresh copy of the shipped records, so
// that every run stores into a table of the same size; the copy is not timed.
void BM_Merge(benchmark::State &state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("persons.ZVD"));
    PersonExchange::Rows rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows << person(i);
    PersonExchange::WriteFile(Folders::programFile(QStringLiteral("EPHE/COMMON/ExpTemp.ZVP")), file, rows);
    const QString shipped = Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat"));
    const QString records = dir.filePath(QStringLiteral("RECOS.Dat"));
    NullProgress quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(records);
        if (!QFile::copy(shipped, records) || !QFile::setPermissions(records, QFile::ReadOwner | QFile::WriteOwner)) {
            state.SkipWithError("The shipped records cannot be copied.");
            // The loop stops at the first failure, which marks the run as an error.
            break;
        }
        DatabasePtr db = Database::open(records);
        state.ResumeTiming();
        const int merged = PersonExchange::MergeFile(file, *db, quiet);
        state.PauseTiming();
        // The database is closed outside the timing, so only the merge is measured.
        db.reset();
        state.ResumeTiming();
        if (merged != n) {
            state.SkipWithError("Not every person was merged.");
            break;
        }
    }
    // kIsIterationInvariantRate multiplies n by the iterations and divides by the time, giving
    // persons per second.
    state.counters["persons/wall_s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

namespace MergeBench {

void Register()
{
    // Merge/10000 and Merge/100000: the argument is the number of persons.
    benchmark::RegisterBenchmark("Merge", BM_Merge)
        ->Arg(10000)
        ->Arg(100000)
        ->UseRealTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
}

} // namespace MergeBench
