/*
 * A QLineEdit masked to degrees:minutes for one latitude or longitude. showStored and
 * showStoredPacked parse record values through Place. A valid angle is shown as text. An invalid
 * one empties the box, keeps a description of the stored value and its owner, and puts the refusal
 * message in the tooltip. refusal() returns that message while a refusal stands, or the typed text
 * otherwise. The first later text change forgets the refusal.
 */
#include "controls/AngleBox.h"

namespace {

// A stored value as the user is told it, shortened.
QString storedText(const QVariant &v)
{
    // A null value is named "(empty)", and byte arrays are named, not printed.
    if (v.isNull())
        return QStringLiteral("(empty)");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(binary data)");
    // Shown as stored, so "19.4" is named as the user's other tool wrote it.
    constexpr int Shown = 40;
    const QString t = v.toString();
    // Text longer than 40 characters is cut: a 45-character value shows its first 40 and "...".
    return t.size() > Shown ? t.left(Shown) + QStringLiteral("...") : t;
}

// Null, or text that is only whitespace.
bool isBlank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

AngleBox::AngleBox(Kind kind, QWidget *parent) : QLineEdit(parent), m_kind(kind)
{
    // Three degree digits, a colon and two minute digits, with '_' marking unfilled places.
    setInputMask(QStringLiteral("999:99;_"));
    // Any text that comes in after a refused value, typed or set from code,
    // is the box's own again.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Nothing is refused, so a change needs no action.
        if (m_refused.isEmpty())
            return;
        m_refused.clear();
        setToolTip(QString());
    });
}

void AngleBox::showStored(const QVariant &degrees, const QVariant &minutes, const QString &owner)
{
    const bool latitude = m_kind == Kind::Latitude;
    const auto angle = latitude ? Place::parseLatitude(degrees, minutes) : Place::parseLongitude(degrees, minutes);
    const QString stored = QStringLiteral("%1 \"%2\", %3 \"%4\"")
                               .arg(latitude ? QStringLiteral("LatDeg") : QStringLiteral("LongDeg"),
                                    storedText(degrees),
                                    latitude ? QStringLiteral("LatMT") : QStringLiteral("LongMT"),
                                    storedText(minutes));
    // The box is blank only when both the degree and the minute values are blank.
    show(angle, stored, isBlank(degrees) && isBlank(minutes), owner);
}

void AngleBox::showStoredPacked(const QVariant &packed, const QString &owner)
{
    const bool latitude = m_kind == Kind::Latitude;
    const auto angle = latitude ? Place::parsePackedLatitude(packed) : Place::parsePackedLongitude(packed);
    const QString stored = QStringLiteral("%1 \"%2\"")
                               .arg(latitude ? QStringLiteral("Lat") : QStringLiteral("Longy"), storedText(packed));
    show(angle, stored, isBlank(packed), owner);
}

void AngleBox::show(const std::optional<Place::Angle> &angle, const QString &stored, bool blank, const QString &owner)
{
    if (angle) {
        // If the text changes, setText emits textChanged, and that drops any earlier refusal.
        setText(Place::angleText(angle->degrees, angle->minutes));
        return;
    }
    // clear() comes before m_refused is set, so any textChanged it emits cannot erase the new
    // refusal.
    clear();
    // A blank stored value has nothing to name: the blank box says it.
    if (blank)
        return;
    m_refused = stored;
    m_owner = owner;
    setToolTip(refusalText(stored));
}

QString AngleBox::refusalText(const QString &stored) const { return refusalText(m_kind, stored, m_owner); }

QString AngleBox::refusalText(Kind kind, const QString &stored, const QString &owner)
{
    // With no owner given, the message says "this place".
    const QString whose = owner.isEmpty() ? QStringLiteral("this place") : owner;
    if (kind == Kind::Latitude)
        return QStringLiteral("The latitude stored for %1 (%2) is not valid. "
                              "Please enter a valid latitude (degrees:minutes, for example 019:04, at most 090:00).")
            .arg(whose, stored);
    return QStringLiteral("The longitude stored for %1 (%2) is not valid. "
                          "Please enter a valid longitude (degrees:minutes, for example 072:50, at most 180:00).")
        .arg(whose, stored);
}

QString AngleBox::refusal(const QString &typed) const
{
    // With no refusal standing, the typed text is returned unchanged.
    return m_refused.isEmpty() ? typed : refusalText(m_refused);
}
