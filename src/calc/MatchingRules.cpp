#include "calc/MatchingRules.h"

#include "platform/Numbers.h"
#include "records/Common.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace MatchingRules {

namespace {

bool inNakshatras(int n) { return n >= 1 && n <= 27; }

struct NakClasses {
  char gana, nadi, rajju, tatwa, vihaga;
};

// By nakshatra 1 to 27: gana, nadi, rajju letter, tatwa, vihaga.
constexpr std::array<NakClasses, 27> kNakClasses{{
    {3, 1, 'F', 1, 1}, {2, 2, 'W', 1, 2}, {1, 3, 'B', 1, 3}, {2, 3, 'T', 1, 4},
    {3, 2, 'H', 1, 5}, {2, 1, 'T', 2, 1}, {3, 1, 'B', 2, 2}, {3, 2, 'W', 2, 3},
    {1, 3, 'F', 2, 4}, {1, 3, 'F', 2, 5}, {2, 2, 'W', 2, 1}, {2, 1, 'B', 3, 2},
    {3, 1, 'T', 3, 3}, {1, 2, 'H', 3, 4}, {3, 3, 'T', 3, 5}, {1, 3, 'B', 3, 1},
    {3, 2, 'W', 3, 2}, {1, 1, 'F', 4, 3}, {1, 1, 'F', 4, 4}, {2, 2, 'W', 4, 5},
    {2, 3, 'B', 4, 1}, {3, 3, 'T', 4, 2}, {1, 2, 'H', 5, 3}, {1, 1, 'T', 5, 4},
    {2, 1, 'B', 5, 5}, {2, 2, 'W', 5, 5}, {3, 3, 'F', 5, 5},
}};

const NakClasses *classesOf(int n) {
  return inNakshatras(n) ? &kNakClasses[std::size_t(n - 1)] : nullptr;
}

// Nakshatra to yoni: 1 horse, 2 elephant, 3 sheep, 4 serpent, 5 dog, 6 cat,
// 7 rat, 8 cow, 9 buffalo, 10 tiger, 11 deer, 12 monkey, 13 mongoose,
// 14 lion. P. Ashadha and Shravana are the monkey pair; U. Ashadha is the
// mongoose alone, as the yoni names have it.
constexpr char kYoniList[] = "N1-S1|N2-S2|N3-S3|N4-S4|N5-S4|N6-S5|N7-S6|N8-S3|"
                             "N9-S6|N10-S7|N11-S7|N12-S8|"
                             "N13-S9|N14-S10|N15-S9|N16-S10|N17-S11|N18-S11|"
                             "N19-S5|N20-S12|N21-S13|N22-S12|"
                             "N23-S14|N24-S1|N25-S14|N26-S8|N27-S2|";

} // namespace

int varnaOf(int s, int scheme) {
  static constexpr std::array<int, 12> north{3, 2, 1, 4, 3, 2,
                                             1, 4, 3, 2, 1, 4};
  static constexpr std::array<int, 12> south{2, 1, 2, 4, 3, 1,
                                             3, 4, 3, 1, 2, 4};
  if (s < 1 || s > 12)
    return 0;
  return scheme == 1 ? north[std::size_t(s - 1)] : south[std::size_t(s - 1)];
}

int vasyaOf(int s) {
  static constexpr std::array<int, 12> groups{2, 2, 1, 3, 4, 1,
                                              1, 5, 2, 3, 3, 3};
  return s >= 1 && s <= 12 ? groups[std::size_t(s - 1)] : 0;
}

QString vasyaKey(int group) {
  static const std::array<const char *, 5> keys{"MANAV", "CHATUSPAD", "JALCHAR",
                                                "VANACHAR", "KEET"};
  return group >= 1 && group <= 5
             ? QString::fromLatin1(keys[std::size_t(group - 1)])
             : QString();
}

int ganaOf(int n) {
  const NakClasses *c = classesOf(n);
  return c ? c->gana : 0;
}

int nadiOf(int n) {
  const NakClasses *c = classesOf(n);
  return c ? c->nadi : 0;
}

QString rajjuTypeOf(int n) {
  const NakClasses *c = classesOf(n);
  return c ? QString(QLatin1Char(c->rajju)) : QString();
}

int tatwaOf(int n) {
  const NakClasses *c = classesOf(n);
  return c ? c->tatwa : 0;
}

int vihagaOf(int n) {
  const NakClasses *c = classesOf(n);
  return c ? c->vihaga : 0;
}

int yoniOf(int n) {
  // The first "N<n>" is the nakshatra's own entry: "N1-" comes before
  // "N10" to "N19", and "N2-" before "N20" to "N27".
  const QString list = QString::fromLatin1(kYoniList);
  const int at = list.indexOf(QLatin1Char('N') + QString::number(n));
  if (at < 0)
    return 0;
  QString entry = list.mid(at);
  const int end = entry.indexOf(QLatin1Char('|'));
  if (end >= 0)
    entry.truncate(end);
  const int dash = entry.indexOf(QLatin1Char('-'));
  if (dash < 0)
    return 0;
  return int(std::trunc(Num::toDouble(entry.mid(dash + 2))));
}

int nadiPadaOf(double moonLongitude) {
  double r = std::fmod(moonLongitude, 40.0);
  if (r < 0)
    r += 40;
  // r * 3 / 10 rather than r / (10 / 3): a pada boundary such as 10 degrees
  // must not fall back into the pada before it by rounding.
  const int p = int(std::floor(r * 3 / 10)) + 1;
  static constexpr std::array<int, 12> heads{1, 2, 3, 3, 2, 1,
                                             1, 2, 3, 3, 2, 1};
  return p >= 1 && p <= 12 ? heads[std::size_t(p - 1)] : 0;
}

int payaOf(int lagnaSign, int moonSign) {
  // Houses from the lagna: 1, 6, 11 / 2, 5, 9 / 3, 7, 10 / 4, 8, 12.
  static constexpr std::array<std::array<int, 3>, 4> groups{
      {{0, 5, 10}, {1, 4, 8}, {2, 6, 9}, {3, 7, 11}}};
  for (size_t g = 0; g < groups.size(); ++g) {
    for (int k : groups[g]) {
      if (moonSign == int(Expunger12(double(lagnaSign + k))))
        return int(g) + 1;
    }
  }
  return 0;
}

} // namespace MatchingRules
