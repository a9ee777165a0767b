#pragma once
// The entry window's hint line. A focus or a look-up writes its hint over
// the last one; a reason why boxes were cleared is held instead, so that it
// stays readable until the user acts in the window: a key typed, a click, a
// choice from a list. A focus moved on by Tab alone does not replace it.
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

class HintLine : public QObject {
    Q_OBJECT
public:
    // Watches the user's keys and clicks in `window`; writes into `label`.
    HintLine(QWidget *window, QLabel *label);

    // A hint, unless a reason is held.
    void show(const QString &text);
    // A reason for clearing boxes: shown, and held.
    void hold(const QString &text);
    // The user acted: the next hint may replace the reason.
    void release();
    // A reason is held and still shown (a caption written past this line
    // ends the hold).
    bool held() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inWindow(QObject *object) const;

    QWidget *m_window;
    QLabel *m_label;
    QString m_held; // the reason held; empty when none
};
