#pragma once
// Dignity tables of the planets 1 to 9 (PlanetIndex): signs of exaltation,
// debilitation and ownership, classes by degree, friendly and hostile signs
// and the natural relations. Every function answers false (or "no class")
// for a planet outside 1 to 9.
namespace DignityRules {

bool exaltationSign(int p, int sign);
bool debilitationSign(int p, int sign);
// Mercury owns only Gemini here; Virgo counts as its exaltation.
bool ownSign(int p, int sign);

// Mooltrikona range of the planets 1 to 7 on the longitude.
bool inMoolTrikona(int p, double longitude);

enum class DegreeClass { None, Exalted, Mooltrikona, Own, Debilitated };
// The first range of exalted, mooltrikona, own house, debilitated that holds
// the longitude; each range excludes its lower bound and holds its upper.
DegreeClass degreeClass(int p, double longitude);

bool friendlySign(int p, int sign);
bool hostileSign(int p, int sign);
bool neutralSign(int p, int sign);

// Natural friends and enemies, the permanent half of the compound relation.
bool naturalFriend(int p, int other);
bool naturalEnemy(int p, int other);

// Temporary relation of a planet standing d signs on from a sign's lord
// (d = its sign less the lord's, 1 to 12): friendly from the 2nd, 3rd, 4th,
// 10th, 11th and 12th, hostile otherwise, including the lord's own sign.
bool temporaryFriend(int d);

// The enmities that IsPlanetEnemy answers, a list of its own.
bool listedEnemy(int p1, int p2);

} // namespace DignityRules
