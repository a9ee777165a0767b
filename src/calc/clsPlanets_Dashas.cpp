/*
 * Vimshottari, Mudda, Tri and Yogi dasha figures. Fixed lords, years and day counts come from
 * DashaRules, and names and year counts from the CNVT text table. VimName, VimPeriod and
 * MuddaCycleName keep each lookup in a member array and treat an empty name or a zero year count
 * as not yet read. The two birth balances scale the Vimshottari years by the part of the Moon's
 * nakshatra still to run, using the sidereal or the Krishnamurti longitude.
 */
#include "calc/clsPlanets.h"

#include "calc/DashaRules.h"
#include "calc/LunarRules.h"
#include "platform/Numbers.h"
#include "records/Common.h"

#include <cmath>
#include <limits>

namespace {

const QString kCnvt = QStringLiteral("CNVT");

// A looked-up text as a 16-bit whole number, rounded half to even; an empty
// value is 0.
qint16 toInteger(const QVariant &v) {
  bool ok = false;
  const double x = Num::variantToDouble(v, &ok);
  if (!ok)
    throw ConversionError{
        QStringLiteral("Type mismatch: %1").arg(v.toString())};
  const long long whole = Num::roundHalfEven(x);
  if (whole < std::numeric_limits<qint16>::min() ||
      whole > std::numeric_limits<qint16>::max())
    throw ConversionError{QStringLiteral("Overflow: %1").arg(v.toString())};
  return qint16(whole);
}

} // namespace

int clsPlanets::GetVimSotPlanetLord(int k) const {
  return DashaRules::vimLord(k);
}

QVariant clsPlanets::GetVimSotPeriods(int p) const {
  const int years = DashaRules::vimYearsOfPlanet(p);
  // A zero from the rules marks an unknown planet and becomes a null QVariant rather than 0;
  // MuddaCycleNo and TriPeriod do the same.
  return years == 0 ? QVariant() : QVariant(years);
}

QVariant clsPlanets::VimName(qint16 k) {
  checkIndex(k, int(m_vimNames.size()));
  QString &name = m_vimNames[std::size_t(k)];
  if (name.isEmpty())
    name = GetTextBetween(kCnvt, int(k), QStringLiteral("X1-")).toString();
  return name;
}

QVariant clsPlanets::VimPeriod(qint16 k) {
  checkIndex(k, int(m_vimYears.size()));
  qint16 &years = m_vimYears[std::size_t(k)];
  // A table value that rounds to 0 is indistinguishable from unread, so it is looked up again on
  // every call.
  if (years == 0)
    years = toInteger(GetTextBetween(kCnvt, int(k), QStringLiteral("LysY1")));
  return int(years);
}

double clsPlanets::VimBalAtBirth() {
  constexpr double span = LunarRules::kNakshatraSpan;
  const int n = NakOf(PlanetIndex::Moon);
  // An exact 360 is the start of Ashwini, as for the nakshatra itself.
  double moon = std::fmod(LysPlnt(PlanetIndex::Moon), 360.0);
  if (moon < 0)
    moon += 360;
  // The nakshatra n ends at n * span, so a Moon a quarter span into it gives (n*span - moon)/span
  // = 0.75, three quarters of the lord's years left.
  const double fraction = (n * span - moon) / span;
  return fraction * VimPeriod(qint16(Expunger9(n))).toDouble();
}

double clsPlanets::VimBalAtBirthKP() {
  constexpr double span = LunarRules::kNakshatraSpan;
  // Back to tropical by the ayanamsha in use, forward by the Krishnamurti one.
  const double moon = Expunger360(LysPlnt(PlanetIndex::Moon) + LysPlnt(PlanetIndex::AyanamshaEntry) - KPAyanVal());
  // The nakshatra number here comes from the shifted longitude, 1-based, not from NakOf, since the
  // two ayanamshas can place the Moon in different nakshatras.
  const double n = std::floor(moon / span) + 1;
  const double fraction = (span * n - moon) / span;
  // Expunger9 takes a double here, so its result is rounded half to even before it becomes the
  // cache index.
  const auto k = qint16(Num::roundHalfEven(Expunger9(n)));
  return VimPeriod(k).toDouble() * fraction;
}

QVariant clsPlanets::MuddaCycleNo(qint16 k) const {
  const int days = DashaRules::muddaDays(k);
  return days == 0 ? QVariant() : QVariant(days);
}

QVariant clsPlanets::TriPeriod(qint16 k) const {
  const int thirds = DashaRules::triPeriodThirds(k);
  return thirds == 0 ? QVariant() : QVariant(thirds / 3.0);
}

QVariant clsPlanets::MuddaCycleName(const QVariant &i) {
  const qint16 k = toInteger(i);
  checkIndex(k, int(m_muddaNames.size()));
  QString &name = m_muddaNames[std::size_t(k)];
  if (name.isEmpty())
    name = GetHeadValue(TextTableKind::CNVT, int(k), QStringLiteral("Muddacyc")).toString();
  return name;
}

QVariant clsPlanets::YogiCycleName(int n) const {
  return GetHeadValue(TextTableKind::CNVT, n, QStringLiteral("YogiCycleName"));
}

QVariant clsPlanets::YogiCycleLordName(int n) const {
  return GetHeadValue(TextTableKind::CNVT, n, QStringLiteral("YogiCycleLordName"));
}
