#pragma once
// A box for a difference from GMT, "+05.30", as the place fields and the
// places editor show it. A stored value is read as every record reads it;
// one the record refuses is not bent by the box's mask into another zone
// ("+12.459" into "+12.45", "+0530" into "+05.30"): the box stays blank and
// remembers the stored text, so that its check refuses it by name and
// nothing is saved until the user types a difference.
#include <QLineEdit>
#include <QVariant>

class GmtBox : public QLineEdit {
    Q_OBJECT
public:
    explicit GmtBox(QWidget *parent = nullptr);

    // Shows a stored difference: its box text when the record reads it,
    // else a blank box holding the refused text.
    // `owner` names whose value it is in the refusal; empty: "this place".
    void showStored(const QVariant &stored, const QString &owner = QString());
    // A blank box holding a stored value refused by a check beyond the
    // box's own reading (a person's difference past the real zones).
    void showRefused(const QVariant &stored, const QString &owner = QString());

    // The stored text the box refused, until the box's text changes; empty
    // when the box shows a difference it read or one typed or set since.
    QString refusedStored() const { return m_refused; }

    // The message for a refused stored value, naming it and its owner.
    static QString refusalText(const QString &stored, const QString &owner = QString());
    // That message for the value this box refused; empty when none.
    QString refusal() const { return m_refused.isEmpty() ? QString() : refusalText(m_refused, m_owner); }

private:
    QString m_refused;
    QString m_owner;
};
