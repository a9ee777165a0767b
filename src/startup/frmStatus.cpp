/*
 * A small tool window that stays on top and shows an animation, a status text and a progress bar
 * from 0 to 100. Each Status method sets the caption and text for one kind of job, and setValue
 * clamps the progress into range. yield runs pending events so the window repaints and the
 * animation turns during long work on the GUI thread. On show the window is placed at the bottom
 * right of its screen; the user cannot close it.
 */
#include "startup/frmStatus.h"

#include "platform/gui/Twips.h"
#include "startup/WaitAnimation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

frmStatus::frmStatus(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Status"));
    ani1 = new WaitAnimation(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    Proggy = new QProgressBar(this);
    Proggy->setObjectName(QStringLiteral("Proggy"));
    // Pairs with the clamp in setValue, so the bar always reads as a percentage.
    Proggy->setRange(0, 100);
    Proggy->setValue(0);

    auto *top = new QHBoxLayout;
    top->addWidget(ani1);
    top->addWidget(lblStatus, 1);
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Proggy);
    resize(360, 120);
}

void frmStatus::setTexts(const QString &caption, const QString &status)
{
    setWindowTitle(caption);
    lblStatus->setText(status);
}

void frmStatus::ExportStatus()
{
    setTexts(QStringLiteral("Exporting HTML"), QStringLiteral("Exporting HTML please wait. This can take a little while..."));
}

void frmStatus::PrintStatus()
{
    setTexts(QStringLiteral("Printing..."), QStringLiteral("Processing. Please wait. This will take a little while..."));
}

void frmStatus::PDFStatus()
{
    setTexts(QStringLiteral("Exporting PDF..."),
             QStringLiteral("Exporting PDF File. Please wait, this will take a little while..."));
}

void frmStatus::MuhurthaStatus()
{
    setTexts(QStringLiteral("Looking for Muhurtha..."),
             QStringLiteral("Searching for the first best Muhurtha in the time range. Please wait..."));
}

void frmStatus::MergeStatus()
{
    setTexts(QStringLiteral("Merging Persons..."),
             QStringLiteral("Adding the persons of the file to the database. Please wait..."));
}

// 130 shows as 100 and -5 shows as 0.
void frmStatus::setValue(int value) { Proggy->setValue(qBound(0, value, 100)); }

// The animation's timer fires only while events are processed. A long job must call this from time
// to time, or the window freezes.
void frmStatus::yield() { QApplication::processEvents(); }

QPoint frmStatus::PlaceFor(const QRect &screen, const QSize &window)
{
    // The margin is 1000 twips, turned into pixels by Twips::toPixels.
    const int margin = Twips::toPixels(1000);
    // QRect::right() is left + width - 1, hence the + 1. On a 1920-wide screen at x 0 with a
    // 360-wide window, x is 1920 - 360 - margin, and y is worked out the same way from the bottom.
    return {screen.right() + 1 - window.width() - margin, screen.bottom() + 1 - window.height() - margin};
}

void frmStatus::showEvent(QShowEvent *e)
{
    // Prefers the screen the window is on and falls back to the primary screen. The frame size is
    // used so the title bar also keeps clear of the margin.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(PlaceFor(s->geometry(), frameGeometry().size()));
    QWidget::showEvent(e);
}

void frmStatus::closeEvent(QCloseEvent *e)
{
    // Asked by the user (spontaneous), not by the run's own close().
    if (e->spontaneous())
        e->ignore();
    else
        QWidget::closeEvent(e);
}
