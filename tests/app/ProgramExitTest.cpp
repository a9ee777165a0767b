// The program itself, run on a program folder with a broken data file: the
// start-up tells what is wrong and the program ends with its failure code,
// cleanly (under the sanitizers: no crash at exit, nothing left open).
#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Copies each file under from to the same relative path under to, making its folders first; a copy
// that fails ends this helper at once. Each copy is set to owner read and write, so a case can cut
// it short or remove it, and the temporary folder can delete it, whatever the shipped files'
// permissions.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The relative path keeps the layout: from/EPHE/COMMON/MUHU.DAT lands at
        // to/EPHE/COMMON/MUHU.DAT, where the cases and the program look for it.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The defaults remain when the program has to be killed: code -1 and crashed false. A caller
// expecting code 1 then fails and shows the note in errors.
struct ProgramRun {
    int code = -1;
    bool crashed = false;
    QString errors;
};

// Runs the program on `program` as a user whose setup is done, with its
// message boxes answered.
ProgramRun runProgram(const QString &program, const QString &home)
{
    // The settings are written in their own block so that QSettings is destroyed, and so written
    // to disk, before the program starts and reads them.
    const QString config = home + QStringLiteral("/config");
    {
        QSettings settings(config + QStringLiteral("/Velantor/Velantor.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Settings/DoneSetup"), QStringLiteral("True"));
    }
    // HOME and the XDG folders point into the temporary home, so the run reads and writes only
    // there. The offscreen platform lets it run with no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELANTOR_PROGRAM_DIR"), program);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELANTOR_ANSWER_BOXES));
    // The loaded helper comes before the sanitizer's own library.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // The new option goes after any that are already set, with a colon between them:
    // "detect_leaks=1" becomes "detect_leaks=1:verify_asan_link_order=0".
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELANTOR_BINARY), {});
    ProgramRun run;
    // The program gets 300000 ms, five minutes. A run that outlasts this is killed and waited for,
    // so no process outlives the case.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        run.errors = QStringLiteral("the program did not end");
        return run;
    }
    // A crash is any end other than a normal exit. The exit code and standard error are read
    // either way.
    run.crashed = p.exitStatus() != QProcess::NormalExit;
    run.code = p.exitCode();
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// Each case starts from a fresh copy of the program folder and a fresh home, breaks one file, and
// runs the program once.
TEST(ProgramExit, AStartThatFailsAfterTheDatabasesAreOpenEndsCleanly)
{
    const struct {
        const char *name;
        std::function<void(const QString &program)> breakIt;
        const char *told;
    } cases[] = {
        {"rules database cut short",
         [](const QString &program) {
             QFile f(program + QStringLiteral("/EPHE/COMMON/MUHU.DAT"));
             // The file is cut to a third of its size, so it still exists but cannot be read
             // through.
             ASSERT_TRUE(f.resize(f.size() / 3));
         },
         "MUHU.DAT"},
        {"language list missing",
         [](const QString &program) { ASSERT_TRUE(QFile::remove(program + QStringLiteral("/EPHE/COMMON/LANGS.Dat"))); },
         "LANGS.Dat' Was Not Found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir program;
        QTemporaryDir home;
        copyTree(Folders::programDir(), program.path());
        c.breakIt(program.path());
        const ProgramRun run = runProgram(program.path(), home.path());
        EXPECT_FALSE(run.crashed) << run.errors.toStdString();
        // Code 1 is the start-up's failure code. The preloaded helper writes the boxes it answers
        // to standard error, so the words a box showed can be matched here.
        EXPECT_EQ(run.code, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("message box: "))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.told))) << run.errors.toStdString();
        // None of these may appear: a sanitizer report, an undefined-behaviour runtime error, or
        // Qt's warning about a database removed while still in use.
        for (const char *fault : {"Sanitizer", "runtime error", "QSqlDatabasePrivate::removeDatabase"})
            EXPECT_FALSE(run.errors.contains(QLatin1String(fault))) << run.errors.toStdString();
        // The turn the start kept at the user folder went with it.
        QDirIterator left(home.path(), {QStringLiteral(".velantor.lock*")}, QDir::Files | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        // Hidden lock files anywhere under home are searched as well. The streamed name, the first
        // file left, is only taken when the check fails.
        EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
    }
}

} // namespace
