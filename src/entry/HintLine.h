#pragma once
// The entry window's hint line. A focus or a look-up writes its hint over
// the last one; a reason why boxes were cleared is held instead, so that it
// stays readable until the user acts in the window: a key typed, a click, a
// choice from a list. A focus moved on by Tab alone does not replace it.
// The line grows, and the window under it, while a text needs more lines
// than it has (two reasons at once), so no line of it is cut off.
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
    // Gives the label the height its text needs, at least its first height;
    // run after a caption is written past this line.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inWindow(QObject *object) const;

    QWidget *m_window;
    QLabel *m_label;
    QString m_held; // the reason held; empty when none
    int m_baseHeight; // the label's height as laid out
};
