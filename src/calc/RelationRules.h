#pragma once
// Relations between bodies counted in whole signs: natural relations, sign
// aspects, benefics and malefics, house groups and the traditional planet
// numbers. Planets by PlanetIndex, signs 1 to 12.
#include <QList>
#include <QString>

namespace RelationRules {

// The natural relations as one tagged text: a section "[HEADn]...[/HEADn]"
// per planet n, holding the groups [F] friends, [N] neutrals, [E] enemies,
// each listing planets as "Pn" and closed by its own tag.
const QString &naturalRelationText();

// How p1 regards p2, read from that text: 1 friend, 2 neutral, 3 enemy, 0
// when the character after the next "/" names no group. p1 and p2 are the
// texts searched for (a number, or a token such as "P4"). Returns -1 when
// the section of p1 or p2 within it is not found.
int relationFromText(const QString &p1, const QString &p2);

// The planets whose sign WithEnemy compares with that of p; empty outside 1 to 9.
QList<int> signEnemies(int p);

// True when a planet of the kind `aspecter` in sign `from` aspects sign
// `target`: the 7th for all, and Mars the 4th and 8th, Jupiter the 5th and
// 9th, Saturn the 3rd and 10th as well.
bool aspectsSign(int aspecter, int from, int target);

// Mars (4) and Saturn (6) by their motion: Mars backward the 4th, 7th and
// 8th, forward the 5th, 8th and 9th; Saturn backward the 3rd, 7th and 10th,
// forward the 4th, 8th and 10th. False for any other planet.
bool maleficAspectsSign(int malefic, bool backward, int from, int target);

bool naturalBenefic(int p);  // 2, 3, 5, 7
bool naturalMalefic(int p);  // 1, 4, 6, 8, 9

// Sign s1 counted from s2 falls in the group.
bool inKendra(int s1, int s2);    // 1st, 4th, 7th, 10th
bool inTrikona(int s1, int s2);   // 1st, 5th, 9th
bool inTrika(int s1, int s2);     // 6th, 8th, 12th
bool inPanaphara(int s1, int s2); // 2nd, 5th, 8th, 11th
bool inApoklima(int s1, int s2);  // 3rd, 6th, 9th, 12th

// The traditional numbering Sun 1, Moon 2, Mars 3, Mercury 4, Jupiter 5,
// Venus 6, Saturn 7, Rahu 8, Ketu 9; 0 for 0, -1 for any other number.
int traditionalNumber(int p);

} // namespace RelationRules
