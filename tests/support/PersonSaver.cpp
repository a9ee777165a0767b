// A copy of the program as far as its persons go: for the tests of copies
// that save, delete and read persons in one records database at the same
// moment. It opens the records as the program does (Globals::RecosDB) and
// waits until the start file appears; then
//   write: ROUNDS changes of persons named NAME-n, as the entry window makes
//          them (a person saved new, a person saved again with other
//          values, a person deleted, two persons merged in one
//          transaction), each logged once it is told done: "save", the
//          eighteen values, or "delete" and the name, tab-separated;
//   read:  reads every person, again and again, until the stop file appears;
//   hold:  stores persons in one transaction until pages of the file are
//          written, logs "holding PID" and waits to be killed;
//   stall: as hold, but logs "stopping PID" and stops itself (SIGSTOP), as
//          a computer put to sleep; once continued, stores more persons in
//          that transaction and commits it, and logs "saved", or "not
//          saved" and the words it was told.
//   late-STEP: merges ROUNDS persons in one transaction, as the entry
//          window merges a person file; at the step STEP of the database
//          layer (write, sync, journal-write, journal-sync, remove: the
//          journal's removal, the commit), once the layer has checked that
//          the folder is still this copy's and before the step reaches the
//          file, logs "stopping PID" and stops itself, as a computer put
//          to sleep between its check and its call; once continued, logs
//          "saved", or "not saved" and the words it was told.
//
//   velantor_person_saver RECORDS LOG START_FILE STOP_FILE LOCKS MODE NAME ROUNDS
//
// LOCKS is "local" (this machine's locks), or ENOLCK or EOPNOTSUPP: every
// lock the program and the engine ask for fails with that number, as on a
// file system that gives none; or "granted": every lock is granted, as on a
// mount that grants every lock to every computer. After a comma it may say
// how this copy differs from the others: "clone", a copy on a computer
// cloned from this one (the same machine id, another boot id);
// "nomarker=ERRNO", a folder where this copy can make no marker (ENOSPC,
// EDQUOT, EACCES, EROFS, EPERM); "watch=MS", how long this copy watches a
// marker unchanged before it takes it over. The records' folder is the
// user folder. Exit 0 when every change was stored; what failed goes to
// stderr.
#include "platform/Database.h"
#include "platform/FileLock.h"
#include "platform/FolderLock.h"
#include "platform/Folders.h"
#include "platform/LocklessVfs.h"
#include "platform/Progress.h"
#include "records/Globals.h"
#include "records/PersonChecks.h"
#include "records/PersonExchange.h"
#include "support/EngineFaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

int lockErrno = 0;

int failingLock(int, int)
{
    errno = lockErrno;
    return -1;
}

int grantedLock(int, int) { return 0; }

int markerErrno = 0;

int noMarker(const char *, int, mode_t)
{
    errno = markerErrno;
    return -1;
}

int errnoNamed(const QString &name)
{
    const std::pair<const char *, int> known[] = {{"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSPC", ENOSPC},
                                                  {"EDQUOT", EDQUOT}, {"EACCES", EACCES},         {"EROFS", EROFS},
                                                  {"EPERM", EPERM}};
    for (const auto &[n, e] : known)
        if (name == QLatin1String(n))
            return e;
    qFatal("unknown error number %s", qPrintable(name));
}

// One line, appended in one write, so lines of copies never mix.
void note(const QByteArray &log, const QStringList &fields)
{
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    const int fd = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size())
        std::fprintf(stderr, "cannot write %s\n", log.constData());
    if (fd >= 0)
        ::close(fd);
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A person as the entry window's boxes give it, with values of its own.
QVariantList person(const QString &name, QRandomGenerator &random)
{
    const int hour = int(random.bounded(24));
    QVariantList row{name,
                     int(random.bounded(2)) + 1,
                     two(int(random.bounded(28)) + 1),
                     two(int(random.bounded(12)) + 1),
                     QString::number(1900 + int(random.bounded(120))),
                     two(hour),
                     two(int(random.bounded(60))),
                     QStringLiteral("00"),
                     hour < 12 ? 1 : 2,
                     QStringLiteral("India"),
                     QStringLiteral("0%1").arg(10 + int(random.bounded(25))),
                     two(int(random.bounded(60))),
                     QStringLiteral("N"),
                     QStringLiteral("0%1").arg(70 + int(random.bounded(20))),
                     two(int(random.bounded(60))),
                     QStringLiteral("E"),
                     QStringLiteral("City %1").arg(random.bounded(1000)),
                     QStringLiteral("+05.30")};
    if (const auto problem = PersonChecks::CheckRow(row))
        qFatal("%s", qPrintable(PersonChecks::SaveMessage(row, *problem)));
    PersonChecks::StoredForm(row);
    return row;
}

QStringList logged(const char *what, const QVariantList &row)
{
    QStringList fields{QString::fromLatin1(what)};
    for (const QVariant &v : row)
        fields << v.toString();
    return fields;
}

// As the entry window saves the single person: the first row of the name
// edited, or a new row.
void save(const QVariantList &row)
{
    RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("Person"), QStringLiteral("Name = ?"), {row[0]});
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        rs.edit();
    } else {
        rs.addNew();
    }
    for (int i = 0; i < PersonExchange::Columns().size(); ++i)
        rs.setField(PersonExchange::Columns()[i], row[i]);
    rs.update();
}

// As the entry window deletes one: the first row of the name.
bool remove(const QString &name)
{
    RecordSet rs = RecordSet::select(Globals::RecosDB, QStringLiteral("Person"), QStringLiteral("Name = ?"), {name});
    if (rs.recordCount() == 0)
        return false;
    rs.moveFirst();
    rs.deleteRow();
    return true;
}

int write(const QByteArray &log, const QString &prefix, int rounds)
{
    QRandomGenerator random(quint32(::getpid()));
    QStringList live;
    int next = 0;
    auto fresh = [&] { return QStringLiteral("%1-%2").arg(prefix).arg(next++); };
    for (int i = 0; i < rounds; ++i) {
        switch (i % 5) {
        case 2:
            if (!live.isEmpty()) {
                const QVariantList row = person(live[int(random.bounded(qsizetype(live.size())))], random);
                save(row);
                note(log, logged("save", row));
                break;
            }
            [[fallthrough]];
        case 0:
        case 1: {
            const QVariantList row = person(fresh(), random);
            save(row);
            live << row[0].toString();
            note(log, logged("save", row));
            break;
        }
        case 3:
            if (!live.isEmpty()) {
                const QString name = live.takeAt(int(random.bounded(qsizetype(live.size()))));
                if (!remove(name)) {
                    std::fprintf(stderr, "%s was not found to delete\n", qPrintable(name));
                    return 1;
                }
                note(log, {QStringLiteral("delete"), name});
            }
            break;
        case 4: {
            const PersonExchange::Rows rows{person(fresh(), random), person(fresh(), random)};
            NullProgress quiet;
            PersonExchange::AppendPersons(*Globals::RecosDB, rows, quiet);
            for (const QVariantList &row : rows) {
                live << row[0].toString();
                note(log, logged("save", row));
            }
            break;
        }
        }
    }
    return 0;
}

int read(const QString &stop)
{
    // Bounded: a test that never stops it fails instead of hanging.
    const QDeadlineTimer limit(120000);
    int reads = 0;
    do {
        RecordSet rs = RecordSet::table(Globals::RecosDB, QStringLiteral("Person"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rs.field(QStringLiteral("Name"));
        ++reads;
    } while (!QFileInfo::exists(stop) && !limit.hasExpired());
    return reads > 0 && !limit.hasExpired() ? 0 : 1;
}

// Pages of the file are written before the transaction ends: a small
// cache spills them, with the journal that undoes them beside the file.
[[noreturn]] void hold(const QByteArray &log, const QString &prefix)
{
    Globals::RecosDB->exec(QStringLiteral("PRAGMA cache_size = 2"));
    Transaction transaction(*Globals::RecosDB);
    QRandomGenerator random(quint32(::getpid()));
    for (int i = 0; i < 60; ++i) {
        QVariantList row = person(QStringLiteral("%1-%2").arg(prefix).arg(i), random);
        row[16] = QString(400, QLatin1Char('x'));
        save(row);
    }
    note(log, {QStringLiteral("holding"), QString::number(::getpid())});
    QThread::sleep(120);
    std::fprintf(stderr, "never killed\n");
    ::_exit(1);
}

// As hold, stopped as a computer put to sleep with the transaction open.
int stall(const QByteArray &log, const QString &prefix)
{
    Globals::RecosDB->exec(QStringLiteral("PRAGMA cache_size = 2"));
    QRandomGenerator random(quint32(::getpid()));
    try {
        Transaction transaction(*Globals::RecosDB);
        for (int i = 0; i < 120; ++i) {
            if (i == 60) {
                note(log, {QStringLiteral("stopping"), QString::number(::getpid())});
                ::raise(SIGSTOP);
            }
            QVariantList row = person(QStringLiteral("%1-%2").arg(prefix).arg(i), random);
            row[16] = QString(400, QLatin1Char('x'));
            save(row);
        }
        transaction.commit();
    } catch (const VelantorError &e) {
        note(log, {QStringLiteral("not saved"), QString::fromUtf8(e.what()).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        return 4;
    }
    note(log, {QStringLiteral("saved")});
    return 0;
}

QByteArray lateLog;
LocklessVfs::Step lateStep = LocklessVfs::Step::Write;
bool lateJournal = false;
int lateCount = 0;

// The second such step, where there are more than one: the first write
// may come before any page of the merge is in the file. The database is
// synced and the journal removed once, at the commit.
void stopAtStep(LocklessVfs::Step step, bool journal)
{
    const bool once = step == LocklessVfs::Step::RemoveJournal || (step == LocklessVfs::Step::Sync && !journal);
    if (step != lateStep || journal != lateJournal || ++lateCount != (once ? 1 : 2))
        return;
    note(lateLog, {QStringLiteral("stopping"), QString::number(::getpid())});
    ::raise(SIGSTOP);
}

int late(const QByteArray &log, const QString &prefix, const QString &step, int rounds)
{
    const std::pair<const char *, std::pair<LocklessVfs::Step, bool>> steps[] = {
        {"write", {LocklessVfs::Step::Write, false}},
        {"sync", {LocklessVfs::Step::Sync, false}},
        {"journal-write", {LocklessVfs::Step::Write, true}},
        {"journal-sync", {LocklessVfs::Step::Sync, true}},
        {"remove", {LocklessVfs::Step::RemoveJournal, true}},
    };
    for (const auto &[name, kind] : steps)
        if (step == QLatin1String(name))
            std::tie(lateStep, lateJournal) = kind;
    lateLog = log;
    Globals::RecosDB->exec(QStringLiteral("PRAGMA cache_size = 2"));
    QRandomGenerator random(quint32(::getpid()));
    PersonExchange::Rows rows;
    for (int i = 0; i < rounds; ++i)
        rows.push_back(person(QStringLiteral("%1-%2").arg(prefix).arg(i), random));
    LocklessVfs::setStepHook(stopAtStep);
    try {
        NullProgress quiet;
        PersonExchange::AppendPersons(*Globals::RecosDB, rows, quiet);
    } catch (const VelantorError &e) {
        LocklessVfs::setStepHook(nullptr);
        note(log, {QStringLiteral("not saved"), QString::fromUtf8(e.what()).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        return 4;
    }
    LocklessVfs::setStepHook(nullptr);
    note(log, {QStringLiteral("saved")});
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: %s RECORDS LOG START_FILE STOP_FILE LOCKS MODE NAME ROUNDS\n", argv[0]);
        return 2;
    }
    const QByteArray log = QFile::encodeName(args[2]);
    std::unique_ptr<TestSupport::LocklessEngine> lockless;
    const QStringList locks = args[5].split(QLatin1Char(','));
    std::unique_ptr<TestSupport::GrantingEngine> granting;
    if (locks[0] == QLatin1String("granted")) {
        FileLock::setLockCall(grantedLock);
        granting = std::make_unique<TestSupport::GrantingEngine>();
    } else if (locks[0] != QLatin1String("local")) {
        lockErrno = errnoNamed(locks[0]);
        FileLock::setLockCall(failingLock);
        lockless = std::make_unique<TestSupport::LocklessEngine>(lockErrno);
    }
    for (const QString &as : locks.mid(1)) {
        if (as == QLatin1String("clone")) {
            FolderLock::setIdentity(QSysInfo::machineUniqueId(), QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
        } else if (as.startsWith(QLatin1String("nomarker="))) {
            markerErrno = errnoNamed(as.mid(9));
            FolderLock::setMarkerOpenCall(noMarker);
        } else if (as.startsWith(QLatin1String("watch="))) {
            FolderLock::setWatchMs(as.mid(6).toInt());
        }
    }
    Folders::setUserDir(QFileInfo(args[1]).absolutePath());
    // The connection goes before the application does, however main ends.
    struct Closing {
        ~Closing() { Globals::RecosDB.reset(); }
    } closing;
    try {
        Globals::RecosDB = Database::open(args[1]);
        while (!QFileInfo::exists(args[3]))
            QThread::usleep(200);
        const QString mode = args[6];
        int result = 2;
        if (mode == QLatin1String("write"))
            result = write(log, args[7], args[8].toInt());
        else if (mode == QLatin1String("read"))
            result = read(args[4]);
        else if (mode == QLatin1String("hold"))
            hold(log, args[7]);
        else if (mode == QLatin1String("stall"))
            result = stall(log, args[7]);
        else if (mode.startsWith(QLatin1String("late-")))
            result = late(log, args[7], mode.mid(5), args[8].toInt());
        return result;
    } catch (const VelantorError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}
