#pragma once
// Keeps a text box within a length without cutting anything: typing or a
// paste that would make the text longer is not taken at all (Qt's own
// maximum length cuts a paste without a word), and `refused` tells the
// window, which tells the user. Text set from code is not checked here.
#include <QValidator>

class LengthLimit : public QValidator {
    Q_OBJECT
public:
    LengthLimit(int maxLength, QObject *parent);

    State validate(QString &input, int &pos) const override;
    int maxLength() const { return m_max; }

signals:
    // Queued by the caller: it comes in the middle of the box's edit.
    void refused();

private:
    int m_max;
};
