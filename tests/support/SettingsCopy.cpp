// A second copy of the program, as far as its settings store goes: for the
// tests of copies that save settings at the same moment. It waits until the
// start file appears, then saves COUNT settings "PREFIXn" = "n" in section
// Init, one save each.
//
//   velantor_settings_copy CONFIG_HOME START_FILE PREFIX COUNT
//
// Exit 0 when no save was refused; the messages go to stderr.
#include "platform/Messages.h"
#include "records/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CONFIG_HOME START_FILE PREFIX COUNT\n", argv[0]);
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", argv[1]);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VelantorTests"));
    QCoreApplication::setOrganizationName(QStringLiteral("VelantorTests"));
    const QStringList args = app.arguments();
    auto recorder = std::make_shared<Messages::Recorder>();
    Messages::ScopedSink sink(recorder);
    while (!QFileInfo::exists(args[2]))
        QThread::usleep(100);
    const int count = args[4].toInt();
    for (int i = 0; i < count; ++i)
        SaveSetting(QStringLiteral("Init"), args[3] + QString::number(i), QString::number(i));
    for (const Messages::Message &m : recorder->messages)
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
    return recorder->messages.empty() ? 0 : 1;
}
