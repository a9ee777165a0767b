/*
 * Records Swiss Ephemeris calls and replays them. The linker routes the program's calls to the
 * __wrap_ functions, which note a Call and forward it to __real_. Notes are kept only while
 * recording, in a per-thread list registered once in g_lists. Start clears every list and raises
 * the flag. Stop lowers the flag, joins the non-empty lists into a Tape whose threadStarts mark
 * each list's offset, and empties them. Replay calls __real_ directly, one thread per list, and
 * returns the process's processor seconds.
 */
#include "LibraryCalls.h"

#include "calc/SweEphemeris.h"
#include "muhurtha/WorkerPool.h"

#include <swephexp.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

// The library itself, behind the wrappers below.
extern "C" {
// With the linker's symbol wrapping, these __real_ names bind to the library's own entry points.
int32 __real_swe_calc(double tjd, int ipl, int32 iflag, double *xx, char *serr);
int __real_swe_houses(double tjd_ut, double geolat, double geolon, int hsys, double *cusps, double *ascmc);
double __real_swe_get_ayanamsa(double tjd_et);
void __real_swe_set_sid_mode(int32 sid_mode, double t0, double ayan_t0);
double __real_swe_julday(int year, int month, int day, double hour, int gregflag);
double __real_swe_deltat(double tjd);
}

namespace LibraryCalls {

namespace {

std::atomic<bool> g_recording{false};

// Each thread writes its own list; the registry keeps the lists of every
// thread that wrote, so that Stop finds them (a pool's threads outlive a
// search).
std::mutex g_registryMutex;
std::vector<std::shared_ptr<std::vector<Call>>> g_lists;

std::vector<Call> &threadList()
{
    // Runs once per thread, on its first call noted while recording. The shared_ptr in g_lists
    // keeps the list alive after its thread ends.
    thread_local std::shared_ptr<std::vector<Call>> list = [] {
        auto l = std::make_shared<std::vector<Call>>();
        std::lock_guard<std::mutex> lock(g_registryMutex);
        g_lists.push_back(l);
        return l;
    }();
    return *list;
}

void note(const Call &call)
{
    // Outside a recording threadList is never reached, so threads that never record register no
    // list.
    if (g_recording.load(std::memory_order_relaxed))
        threadList().push_back(call);
}

const char *nameOf(Call::Kind kind)
{
    switch (kind) {
    case Call::Calc: return "swe_calc";
    case Call::Houses: return "swe_houses";
    case Call::Ayanamsa: return "swe_get_ayanamsa";
    case Call::SiderealMode: return "swe_set_sid_mode";
    case Call::JulianDay: return "swe_julday";
    case Call::DeltaT: return "swe_deltat";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

} // namespace

void Start()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto &l : g_lists)
        l->clear();
    // The flag is raised only after every list is cleared under the mutex.
    g_recording = true;
}

Tape Stop(double samples)
{
    g_recording = false;
    Tape tape;
    tape.samples = samples;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto &l : g_lists) {
        // Empty lists are skipped, so threadStarts has one entry per thread that made calls.
        // Example: lists of 3, 0 and 5 calls give threadStarts {0, 3} and 8 calls.
        if (l->empty())
            continue;
        tape.threadStarts.push_back(tape.calls.size());
        tape.calls.insert(tape.calls.end(), l->begin(), l->end());
        l->clear();
        // The capacity is released too, not only the contents.
        l->shrink_to_fit();
    }
    return tape;
}

bool Recording() { return g_recording; }

namespace {

void replayCalls(const Call *first, const Call *last)
{
    SweEphemeris::ensurePath();
    double xx[6];
    char serr[AS_MAXCH];
    double cusps[37];
    double angles[10];
    volatile double sink = 0; // the results are not used, but must be made
    for (const Call *call = first; call != last; ++call) {
        const Call &c = *call;
        switch (c.kind) {
        case Call::Calc:
            // The wrappers are bypassed, so a replay made during a recording adds nothing to it.
            __real_swe_calc(c.a, c.number, c.flags, xx, serr);
            sink = xx[0];
            break;
        case Call::Houses:
            __real_swe_houses(c.a, c.b, c.c, c.number, cusps, angles);
            sink = angles[0];
            break;
        case Call::Ayanamsa: sink = __real_swe_get_ayanamsa(c.a); break;
        case Call::SiderealMode: __real_swe_set_sid_mode(c.number, c.a, c.b); break;
        case Call::JulianDay:
            // The packed field is split back: flags 1231 gives month 12 and day 31, and b carries
            // the calendar flag.
            sink = __real_swe_julday(c.number, c.flags / 100, c.flags % 100, c.a, int(c.b));
            break;
        case Call::DeltaT: sink = __real_swe_deltat(c.a); break;
        }
    }
    (void)sink;
}

} // namespace

double Tape::Replay() const
{
    const size_t threads = threadStarts.size();
    // The last thread's calls run to the end of `calls`. With threadStarts {0, 3} and 8 calls,
    // thread 0 replays [0, 3) and thread 1 replays [3, 8).
    const auto endOf = [&](size_t i) { return i + 1 < threads ? threadStarts[i + 1] : calls.size(); };
    const double start = ProcessSeconds();
    // An empty tape or a single thread is replayed on the calling thread.
    if (threads <= 1) {
        replayCalls(calls.data(), calls.data() + calls.size());
    } else {
        // Kept from replay to replay: a new thread would open the
        // library's files again, which the samples' threads did not.
        static WorkerPool pool;
        pool.start(int(threads), [&](int i) {
            replayCalls(calls.data() + threadStarts[size_t(i)], calls.data() + endOf(size_t(i)));
        });
        pool.wait();
    }
    // The process clock sums every thread's time, so the pool's work is included.
    return ProcessSeconds() - start;
}

double Tape::CountPerSample(Call::Kind kind) const
{
    // With no samples the result is 0 instead of a division by zero.
    if (samples <= 0)
        return 0;
    double n = 0;
    for (const Call &c : calls)
        n += c.kind == kind ? 1 : 0;
    return n / samples;
}

std::string Tape::Summary() const
{
    std::ostringstream out;
    // Three significant digits, so a count prints as 8 or 0.333.
    out.precision(3);
    bool first = true;
    for (const Call::Kind kind : {Call::Calc, Call::Houses, Call::Ayanamsa, Call::SiderealMode, Call::JulianDay,
                                  Call::DeltaT}) {
        const double n = CountPerSample(kind);
        if (n == 0)
            continue;
        out << (first ? "" : ", ") << n << ' ' << nameOf(kind);
        first = false;
        if (kind == Call::Calc) {
            // The set sorts and deduplicates the body numbers as they were passed.
            std::set<int> bodies;
            for (const Call &c : calls)
                if (c.kind == Call::Calc)
                    bodies.insert(c.number);
            out << " (bodies";
            for (int b : bodies)
                out << ' ' << b;
            out << ')';
        }
    }
    // "none" when no kind has any calls.
    return first ? std::string("none") : out.str();
}

} // namespace LibraryCalls

double ProcessSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    // Only differences of this value are meaningful, since the steady clock's epoch is
    // unspecified.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the program calls: the library's entry points, taken down on the way.
extern "C" {

int32 __wrap_swe_calc(double tjd, int ipl, int32 iflag, double *xx, char *serr)
{
    using LibraryCalls::Call;
    // The call is noted before it is forwarded, so it is recorded whatever the library returns.
    LibraryCalls::note(Call{Call::Calc, ipl, iflag, tjd, 0, 0});
    return __real_swe_calc(tjd, ipl, iflag, xx, serr);
}

int __wrap_swe_houses(double tjd_ut, double geolat, double geolon, int hsys, double *cusps, double *ascmc)
{
    using LibraryCalls::Call;
    LibraryCalls::note(Call{Call::Houses, hsys, 0, tjd_ut, geolat, geolon});
    return __real_swe_houses(tjd_ut, geolat, geolon, hsys, cusps, ascmc);
}

double __wrap_swe_get_ayanamsa(double tjd_et)
{
    using LibraryCalls::Call;
    LibraryCalls::note(Call{Call::Ayanamsa, 0, 0, tjd_et, 0, 0});
    return __real_swe_get_ayanamsa(tjd_et);
}

void __wrap_swe_set_sid_mode(int32 sid_mode, double t0, double ayan_t0)
{
    using LibraryCalls::Call;
    LibraryCalls::note(Call{Call::SiderealMode, sid_mode, 0, t0, ayan_t0, 0});
    __real_swe_set_sid_mode(sid_mode, t0, ayan_t0);
}

double __wrap_swe_julday(int year, int month, int day, double hour, int gregflag)
{
    using LibraryCalls::Call;
    // Month and day share one int: March 17 becomes 317. The calendar flag is stored as a double
    // in b.
    LibraryCalls::note(Call{Call::JulianDay, year, month * 100 + day, hour, double(gregflag), 0});
    return __real_swe_julday(year, month, day, hour, gregflag);
}

double __wrap_swe_deltat(double tjd)
{
    using LibraryCalls::Call;
    LibraryCalls::note(Call{Call::DeltaT, 0, 0, tjd, 0, 0});
    return __real_swe_deltat(tjd);
}

} // extern "C"
