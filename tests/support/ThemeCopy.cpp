// A second copy of the program on the same user folder, as far as its
// themes go: for the tests of two copies that change themes at the same
// moment. It opens the records database with its own connection, waits
// until the start file appears, then saves or deletes one theme.
//
//   velantor_theme_copy PROGRAM_DIR USER_DIR RECORDS START_FILE LOCKS OP NAME HEADING
//
// LOCKS is "local" (this machine's locks) or "none" (a file system without
// locks); OP is "save" or "delete"; HEADING the saved theme's heading colour.
// Exit 0 when the theme was changed; the messages go to stderr.
#include "platform/Database.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "records/ThemeStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>

namespace {

int noLock(int, int)
{
    errno = ENOLCK;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR USER_DIR RECORDS START_FILE LOCKS OP NAME HEADING\n", argv[0]);
        return 2;
    }
    Folders::setProgramDir(args[1]);
    Folders::setUserDir(args[2]);
    if (args[5] == QLatin1String("none"))
        FileLock::setLockCall(noLock);
    ThemeStore::Result result;
    try {
        DatabasePtr records = Database::open(args[3]);
        ThemeStore store(*records);
        while (!QFileInfo::exists(args[4]))
            QThread::usleep(100);
        if (args[6] == QLatin1String("save")) {
            ThemeColours colours;
            colours.page.HeadingCol = args[8].toUInt();
            result = store.Save(args[7], colours);
        } else {
            result = store.Delete(args[7]);
        }
    } catch (const VelantorError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    for (const QString &message : result.messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return result.changed ? 0 : 1;
}
