/*
 * Benchmarks the entry window against a temporary user folder. UserFolder copies the shipped DATA
 * files and records database, opens the records into the globals and stores thirty persons.
 * BM_Entry then builds and shows the window, slows the folder's file-system calls through
 * SlowFolder, and times one action per iteration: starting the window, typing a name, or saving.
 * The file-system calls and markers it counts are averaged per iteration, and any message the
 * window raises turns the run into an error.
 */
#include "EntryBench.h"

#include "SlowFolder.h"

#include "entry/frmLogin.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "support/FromTheLoop.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using TestSupport::fromTheLoop;

namespace {

// Round trips of a network home: each file-system call in the folder.
constexpr int SlowUs = 300;

// The typed name in the TypeAName case is the first of these, so typing it matches a stored
// person.
const char *const kNames[] = {"Aarav", "Aarti", "Aditi", "Akash", "Amit", "Anjali", "Arjun", "Asha", "Bhavna",
                              "Chitra", "Deepak", "Dilip", "Divya", "Gopal", "Hema", "Indira", "Jaya", "Kavita",
                              "Kiran", "Lakshmi", "Manoj", "Meera", "Mohan", "Neha", "Pooja", "Rahul", "Ravi",
                              "Sanjay", "Sunita", "Vijay"};

// A user folder as a first start leaves it (the shipped records and
// settings files), with thirty persons stored.
struct UserFolder {
    QTemporaryDir dir;
    std::shared_ptr<Messages::Recorder> told = std::make_shared<Messages::Recorder>();
    // Declared after the recorder, so the sink is built after it and destroyed before it; every
    // message goes to `told` while the folder lives.
    Messages::ScopedSink sink{told};

    // The same resolved path, with links followed, is given to both Folders and SlowFolder, so
    // both see one string for the folder.
    QString path() const { return QFileInfo(dir.path()).canonicalFilePath(); }

    bool make()
    {
        Folders::setUserDir(path());
        const QString data = Folders::programFile(QStringLiteral("DATA"));
        QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = path() + QStringLiteral("/DATA/") + QDir(data).relativeFilePath(file);
            QDir().mkpath(QFileInfo(to).absolutePath());
            // A failed copy ends make with false, and the caller then skips the benchmark.
            if (!QFile::copy(file, to))
                return false;
            // Each copy is made owner-writable, so the window can write it whatever permissions it
            // came with.
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString records = path() + QStringLiteral("/RECOS.Dat");
        if (!QFile::copy(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")), records))
            return false;
        QFile::setPermissions(records, QFile::ReadOwner | QFile::WriteOwner);
        // The records go into the global RecosDB, which the window reads; the destructor resets
        // it.
        Globals::RecosDB = Database::open(records);
        int i = 0;
        for (const char *name : kNames) {
            ++i;
            // Example: for the first name (i = 1) sex is 1 + 1 % 2 = 2, day 2, hour 2; for the
            // thirtieth (i = 30) sex is 1, day 3, hour 9. Month and year are fixed at March 1990.
            Globals::RecosDB->exec(
                QStringLiteral("INSERT INTO Person (Name, Sex, Day, Month, Year, Hour, Minutes, seconds, AMPM, "
                               "Country, LatDeg, LatMT, TextNS, LongDeg, LongMT, TextEW, City, GMTDIFF) VALUES (?, ?, "
                               "?, 3, 1990, ?, 5, 0, 1, 'India', '019', 4, 'N', '072', 53, 'E', 'Mumbai', '+05.30')"),
                {QString::fromLatin1(name), 1 + i % 2, 1 + i % 28, 1 + i % 11});
        }
        return true;
    }

    // SlowFolder is reset first so the teardown runs at local speed. Globals and the database are
    // released before the user folder is cleared, all before the temporary directory member is
    // removed.
    ~UserFolder()
    {
        SlowFolder::set(QString(), 0);
        Globals::ReleaseAll();
        Globals::RecosDB.reset();
        Folders::setUserDir(QString());
    }
};

std::unique_ptr<frmLogin> startWindow()
{
    auto window = std::make_unique<frmLogin>();
    window->Load();
    return window;
}

enum class Action { Start, TypeAName, SavePerson };

void BM_Entry(benchmark::State &state, Action action, int slowUs)
{
    UserFolder user;
    if (!user.make()) {
        state.SkipWithError("The user folder cannot be made.");
        return;
    }
    std::unique_ptr<frmLogin> window = startWindow();
    // The window is set to step 3 and shown before the folder is slowed, so this set-up runs at
    // local speed.
    window->ShowStep(3);
    window->show();
    SlowFolder::set(user.path(), slowUs);
    // The counts start here, so they cover only the loop's iterations, including the parts whose
    // timing is paused.
    SlowFolder::resetCounts();
    for (auto _ : state) {
        switch (action) {
        case Action::Start:
            state.PauseTiming();
            // Destroying the previous window is not timed, so a Start iteration measures only
            // construction and Load.
            window.reset();
            state.ResumeTiming();
            window = startWindow();
            break;
        case Action::TypeAName: {
            state.PauseTiming();
            {
                // The box is cleared with its signals blocked and outside the timing, so each
                // iteration types into an empty box without the clearing's own reactions.
                const QSignalBlocker quiet(window->cmbPerson);
                window->cmbPerson->setEditText(QString());
            }
            state.ResumeTiming();
            // Each key as the user types it: the loop gets control between keys.
            for (const char key : QByteArrayLiteral("Aarav"))
                fromTheLoop([&] { QTest::keyClick(window->cmbPerson->lineEdit(), key); });
            break;
        }
        case Action::SavePerson:
            fromTheLoop([&] { window->tbToolsButtonClick(QStringLiteral("Save")); });
            break;
        }
    }
    // The counts are read before the folder is restored to local speed.
    const SlowFolder::Counts done = SlowFolder::counts();
    SlowFolder::set(QString(), 0);
    if (!user.told->messages.empty())
        state.SkipWithError(qPrintable(QStringLiteral("The window said: ") + user.told->messages.front().text));
    // kAvgIterations divides each count by the number of iterations.
    state.counters["fs_calls"] = benchmark::Counter(double(done.calls), benchmark::Counter::kAvgIterations);
    state.counters["turns"] = benchmark::Counter(double(done.markers), benchmark::Counter::kAvgIterations);
}

} // namespace

namespace EntryBench {

void Register()
{
    const struct {
        const char *name;
        Action action;
    } actions[] = {{"Start", Action::Start}, {"TypeAName", Action::TypeAName}, {"SavePerson", Action::SavePerson}};
    // Registers six cases, for example "EntryWindow/Start/local" and
    // "EntryWindow/SavePerson/slow300us". The slow ones get a three-second minimum instead of one
    // second.
    for (const auto &a : actions) {
        for (const int us : {0, SlowUs}) {
            const std::string name = std::string("EntryWindow/") + a.name + (us ? "/slow300us" : "/local");
            benchmark::RegisterBenchmark(name.c_str(), BM_Entry, a.action, us)
                ->UseRealTime()
                ->MinTime(us ? 3.0 : 1.0)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace EntryBench
