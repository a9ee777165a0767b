#pragma once
// The text forms of a place's latitude and longitude. Table City keeps each
// as degrees * 100 + minutes (2838 is 28 deg 38 min); the editor takes them
// as "ddd:mm" (a stored value is read by Place::readPackedAngle).
#include <QString>
#include <QVariant>

namespace PlaceText {

// The box's "ddd:mm" as degrees * 100 + minutes. False when a digit is
// missing, so a half-typed box is never stored as a different place.
bool PackDegMin(const QString &boxText, int *packed);

// The value the range check weighs: the degrees, a point and the minutes
// (028:38 weighs 28.38). False when the box holds no number there.
bool CheckValue(const QString &boxText, double *value);

} // namespace PlaceText
