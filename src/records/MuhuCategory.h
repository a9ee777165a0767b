#pragma once
// The muhurtha category whose search is made for a couple, with the boy's
// and the girl's charts in place of one person's.
#include <QLatin1String>
#include <QString>

inline constexpr QLatin1String MarriageCategory("MARRIAGE");

// Whether a category code names the couple's search. Codes are compared in
// upper case: the rules database stores "Marriage".
inline bool IsMarriageCategory(const QString &category) { return category.toUpper() == MarriageCategory; }
