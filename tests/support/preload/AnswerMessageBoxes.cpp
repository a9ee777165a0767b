// Loaded into the program with LD_PRELOAD by a test that runs the program
// itself: every message box is answered with its default button as soon as
// it is up, and its title and text are written to the standard error, so a
// run ends without a user and the test reads what it was told.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void answerMessageBoxes()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        std::fprintf(stderr, "message box: %s\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stderr);
        if (QPushButton *b = box->defaultButton())
            b->click();
        else
            box->done(QMessageBox::Ok);
    });
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(answerMessageBoxes)
