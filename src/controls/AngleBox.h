#pragma once
// A box for a latitude or a longitude, "019:04", as the place fields and the
// places editor show it. A stored angle is read as every record reads it;
// one the record refuses is not bent by the box's mask into another place
// (a degree "19.4" into 019:00, a "-5" into "05_"): the box stays blank and
// remembers the stored text, so that its check refuses it by name and
// nothing is saved until the user types an angle.
#include "records/Place.h"

#include <QLineEdit>
#include <QVariant>

class AngleBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Latitude, Longitude };
    explicit AngleBox(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // Shows the angle of a person row's degree and minute columns (LatDeg
    // and LatMT, or LongDeg and LongMT): its box text when the record reads
    // it within range, else a blank box holding the refused text.
    // `owner` names whose value it is ("Ravi", "Abhaneri, India") in the
    // refusal; empty: "this place".
    void showStored(const QVariant &degrees, const QVariant &minutes, const QString &owner = QString());
    // The same for a city row's packed degrees * 100 + minutes (Lat, Longy).
    void showStoredPacked(const QVariant &packed, const QString &owner = QString());

    // The stored text the box refused ("LatDeg 19.4, LatMT 0"), until the
    // box's text changes; empty when the box shows an angle it read or one
    // typed or set since.
    QString refusedStored() const { return m_refused; }

    // The message for a refused stored value, naming it and its owner.
    QString refusalText(const QString &stored) const;
    static QString refusalText(Kind kind, const QString &stored, const QString &owner);
    // The message the box's check gives: the stored text refused, when there
    // is one, else `typed` (the message for a wrong angle typed).
    QString refusal(const QString &typed) const;

private:
    void show(const std::optional<Place::Angle> &angle, const QString &stored, bool blank, const QString &owner);

    Kind m_kind;
    QString m_refused;
    QString m_owner;
};
