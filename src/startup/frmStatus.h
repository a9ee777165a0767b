#pragma once
#include "platform/Progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class WaitAnimation;

// The progress window of a long run (search, printing, PDF export): above
// every other window near the bottom right of the screen, with an animation,
// a status text and a bar from 0 to 100. It is also the run's Progress, so
// the loops that yield let it repaint.
class frmStatus : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit frmStatus(QWidget *parent = nullptr);

    void ExportStatus();
    void PrintStatus();
    void PDFStatus();
    void MuhurthaStatus();
    void MergeStatus();

    // Progress
    void setValue(int value) override;
    void yield() override;

    // Where the window goes: 1000 twips in from the right and bottom edges.
    static QPoint PlaceFor(const QRect &screen, const QSize &window);

    QLabel *lblStatus = nullptr;
    QProgressBar *Proggy = nullptr;
    WaitAnimation *ani1 = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    // The window manager's close button: the runs cannot be cancelled, so
    // the window stays until its run ends and the run closes it.
    void closeEvent(QCloseEvent *e) override;

private:
    void setTexts(const QString &caption, const QString &status);
};
