#pragma once
#include <QTimer>
#include <QWidget>

// The progress window's animation: a ring of dots drawn in turn, so no
// video file has to ship. It turns only while the window repaints.
class WaitAnimation : public QWidget {
    Q_OBJECT
public:
    explicit WaitAnimation(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {48, 48}; }
    int frame() const { return m_frame; }
    bool isPlaying() const { return m_timer.isActive(); }
    void play();
    void stop();

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};
