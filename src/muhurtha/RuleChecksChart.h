#pragma once
// The muhurtha rule checks that look at the chart of the moment: where the
// bodies stand by sign, house and nakshatra, and which are combust. They
// decide the doshas (faults of the moment) and the lagna's purity.
//
// Pure functions of the values handed in. Bodies are indexed as PlanetIndex
// (0 lagna, 1 Sun, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn, 7 Moon,
// 8 Rahu, 9 Ketu); signs 1..12, nakshatras 1..27. Values outside their
// ranges answer false.

#include <array>
#include <vector>

namespace MuhuRules {

// One value per body 0..9, indexed by PlanetIndex.
using BodyValues = std::array<int, 10>;

// "JUPVENCOMBUST": clsPlanets::Combust of Jupiter (5) or of Venus (3).
bool IsJupVenCombust(bool jupiterCombust, bool venusCombust);

// A body in a house that breaks the lagna's purity.
struct PurityBreak {
    int body;  // PlanetIndex
    int house; // whole-sign house from the lagna, 1..12
};

// The placements that break the lagna's purity, in body order. The lagna's
// own lord in the lagna strengthens it and breaks nothing, even where the
// table bars that body from the 1st. signs: clsPlanets::PlanetRashiNum of
// bodies 0..9 (houses are counted by whole signs from signs[0]).
std::vector<PurityBreak> LagnaShuddhiBreaks(const BodyValues &signs);

// "LAGNASHUDDHI": some placement breaks the lagna's purity.
bool CheckLagnaShuddhi(const BodyValues &signs);

// The whole-sign house of a body's sign counted from the lagna's sign.
int HouseFromLagna(int lagnaSign, int bodySign);

// The lord (PlanetIndex) of a sign 1..12; 0 outside.
int SignLordOf(int sign);

// "LATTADOSHA": a body kicks the Moon's nakshatra. moonNak:
// clsPlanets::Nakshatra; naks: clsPlanets::NakOf of bodies 0..9 (entry 0
// unused); moonLongi: the Moon's longitude (its own kick counts only up to
// 180 degrees).
bool IsLattaDosha(int moonNak, const BodyValues &naks, double moonLongi);

// The |offset|-th nakshatra from n, counted forward for a positive offset and
// backward for a negative one, n itself being the first (n + offset - 1 or
// n + offset + 1, brought into 1..27), equals the target. Offset 0 kicks none.
bool IsLattaHit(int target, int nak, int offset);

// "PAATDOSHA": moonNak: clsPlanets::Nakshatra; sunNak: NakOf(PlanetIndex::Sun).
bool IsPaatDosha(int moonNak, int sunNak);

// "KRANTISAMYA": the Sun's and Moon's signs (PlanetRashiNum 1 and 7) fall in
// one of the pairs {1,5} {2,10} {7,11} {6,12} {4,8} {3,9}.
bool IsKrantiSamya(int sunSign, int moonSign);

// "YUTIDOSHA": the Moon's nakshatra equals the nakshatra of the Sun, Mars,
// Saturn, Rahu, Ketu or Venus. naks: NakOf of bodies 0..9.
bool IsYutiDosha(int moonNak, const BodyValues &naks);

// "JAMITRADOSHA": a body 1..9 stands in the jamitra, the 7th sign counted
// from the lagna's (the lagna's sign + 6). signs: PlanetRashiNum of bodies 0..9.
bool IsJamitraDosha(const BodyValues &signs);

// "UPAGRAHADOSHA": the Moon's nakshatra counted from the Sun's (both
// included) is one of the upagraha places. sunNak, moonNak: NakOf(PlanetIndex::Sun), NakOf(PlanetIndex::Moon).
bool IsUpagrahaDosha(int sunNak, int moonNak);

// "TITHIDAGDHADOSHA": the tithi is burnt while the Sun is in this sign.
// sunSign: PlanetRashiNum(PlanetIndex::Sun).
bool IsTithiDagdha(int sunSign, int tithi);

// Placeholders of the catalogue: they hold no rule yet and always answer
// false, so their elements never score.
bool IsVedhaNak(int moonNak);
bool IsEkargalaDosha();
bool CheckBoySurya(int boyMoonSign, int sunSign);
bool CheckGirlGuru(int girlMoonSign, int jupiterSign);
bool CheckBoyMoon(int boyMoonSign, int moonSign);
bool CheckGirlMoon(int girlMoonSign, int moonSign);

} // namespace MuhuRules
