/*
 * Derives the compatibility attributes of the chart with MatchingRules, mostly from the moon's
 * sign or nakshatra; paya also uses the lagna's sign. Where a name is wanted, it is looked up as
 * text in the CNVT table. A rule result of 0 or an empty key stands for no value, and most text
 * methods then return an empty QVariant without any lookup.
 */
#include "calc/clsPlanets.h"

#include "calc/MatchingRules.h"

namespace {

const QString kCnvt = QStringLiteral("CNVT");

// Zero from a rule means no value, so it becomes a null QVariant rather than the number 0.
QVariant numberOrEmpty(int v) { return v == 0 ? QVariant() : QVariant(v); }

} // namespace

int clsPlanets::VarnaNo() {
  // Any scheme other than 1 is treated as scheme 2 here, while Varna returns nothing for schemes
  // outside 1 and 2.
  return MatchingRules::varnaOf(RashiNum(), CalcModVarna() == 1 ? 1 : 2);
}

QVariant clsPlanets::Varna() {
  const int scheme = CalcModVarna();
  if (scheme != 1 && scheme != 2)
    return {};
  const int varna = MatchingRules::varnaOf(RashiNum(), scheme);
  // Following the subtraction below, varna 1 reads the text under key 4 and varna 4 the text under
  // key 1.
  if (varna == 0)
    return {};
  // The texts are numbered from the highest varna down.
  return GetTextBetween(kCnvt, QString::number(5 - varna),
                        QStringLiteral("VARNA"));
}

int clsPlanets::VasyaNo() const { return MatchingRules::vasyaOf(RashiNum()); }

QVariant clsPlanets::Vasya() const {
  const QString key = MatchingRules::vasyaKey(VasyaNo());
  if (key.isEmpty())
    return {};
  return GetTextBetween(kCnvt, key, QStringLiteral("VASYA"));
}

QVariant clsPlanets::YoniNo() const {
  const int yoni = MatchingRules::yoniOf(Nakshatra());
  // The yoni number is returned as a double, and as an empty variant when the rule gives 0.
  return yoni == 0 ? QVariant() : QVariant(double(yoni));
}

QVariant clsPlanets::YoniName() const {
  return GetTextBetween(kCnvt, Nakshatra(), QStringLiteral("Yoni"));
}

// A zero n is replaced by the moon's nakshatra and written back through the reference, so the
// caller sees which nakshatra was used.
int clsPlanets::Gana(qint16 &n) const {
  if (n == 0)
    n = qint16(Nakshatra());
  return MatchingRules::ganaOf(n);
}

QVariant clsPlanets::NadiNo() const {
  return numberOrEmpty(MatchingRules::nadiOf(Nakshatra()));
}

QVariant clsPlanets::NadiPada() const {
  const int head = MatchingRules::nadiPadaOf(LysPlnt(PlanetIndex::Moon));
  if (head == 0)
    return {};
  return GetTextBetween(kCnvt, QString::number(head),
                        QStringLiteral("NADIPADA"));
}

QVariant clsPlanets::RajjuType() const {
  const QString letter = MatchingRules::rajjuTypeOf(Nakshatra());
  return letter.isEmpty() ? QVariant() : QVariant(letter);
}

QVariant clsPlanets::Rajju() const {
  // The key is the nakshatra number prefixed with H, for example H5 for the fifth nakshatra.
  return GetTextBetween(kCnvt, QStringLiteral("H%1").arg(Nakshatra()),
                        QStringLiteral("Rajju"));
}

QVariant clsPlanets::Tatwa() const {
  const int head = MatchingRules::tatwaOf(Nakshatra());
  if (head == 0)
    return {};
  return GetTextBetween(kCnvt, QString::number(head), QStringLiteral("Tatwa"));
}

QVariant clsPlanets::Vihag() const {
  const int head = MatchingRules::vihagaOf(Nakshatra());
  if (head == 0)
    return {};
  return GetTextBetween(kCnvt, QString::number(head), QStringLiteral("VIHAGA"));
}

QVariant clsPlanets::Paya() const {
  // Paya needs both the lagna's sign and the moon's sign; a rule result of 0 returns nothing.
  const int head = MatchingRules::payaOf(PlanetRashiNum(PlanetIndex::Lagna), RashiNum());
  if (head == 0)
    return {};
  return GetTextBetween(kCnvt, QString::number(head), QStringLiteral("PAYA"));
}
