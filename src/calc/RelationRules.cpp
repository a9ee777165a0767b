/*
 * Answers whole-sign relations between planets and signs. Natural friendships are read by string
 * search from a tagged text, while aspects and house groups are sign offsets, with a renumbering
 * of the planets alongside. Every sign test goes through oneOf, which counts zero-based offsets on
 * from a starting sign.
 */
#include "calc/RelationRules.h"

#include "records/Common.h"

#include <initializer_list>

namespace RelationRules {

namespace {

// Is `target` one of the signs `offsets` further on from `from`?
bool oneOf(int from, int target, std::initializer_list<int> offsets)
{
    // Offsets are zero-based, offset 6 naming the 7th sign; each sum passes through Expunger12
    // before it is compared, so a count past 12 is reduced there first.
    for (int k : offsets) {
        if (target == int(Expunger12(double(from + k))))
            return true;
    }
    return false;
}

} // namespace

const QString &naturalRelationText()
{
    static const QString text = QStringLiteral(
        "[HEAD1][F]P7,P4,P5[/F][N]P2[/N][E]P3,P6[/E][/HEAD1]"
        "[HEAD2][F]P1,P3[/F][N]P4,P5,P6[/N][E]P7[/E][/HEAD2]"
        "[HEAD3][F]P2,P6[/F][N]P4,P5[/N][E]P1,P7[/E][/HEAD3]"
        "[HEAD4][F]P1,P7,P5[/F][N]P3,P6[/N][E]P2[/E][/HEAD4]"
        "[HEAD5][F]P1,P4,P7[/F][N]P6[/N][E]P2,P3[/E][/HEAD5]"
        "[HEAD6][F]P2,P3[/F][N]P5[/N][E]P1,P7,P4[/E][/HEAD6]"
        "[HEAD7][F]P1,P2[/F][N]P4,P5,P3,P6[/N][/HEAD7]"
        "[HEAD8][F]P6,P3,P2[/F][E]P1,P7,P5,P4,P9[/E][/HEAD8]"
        "[HEAD9][F]P6,P3,P2[/F][E]P1,P7,P5,P4,P8[/E][/HEAD9]");
    return text;
}

int relationFromText(const QString &p1, const QString &p2)
{
    const QString &text = naturalRelationText();
    // p1 is pasted into the tags as given, so p1 "4" seeks "[HEAD4]" and "[/HEAD4]"; a missing
    // closing tag gives -1 through end < start.
    const qsizetype start = text.indexOf(QStringLiteral("[HEAD") + p1 + QLatin1Char(']'));
    const qsizetype end = text.indexOf(QStringLiteral("[/HEAD") + p1 + QLatin1Char(']'));
    if (start < 0 || end < start || p2.isEmpty())
        return -1;
    const QString section = text.mid(start, end - start);
    // A substring search: for p1 "4" and p2 "P2", P2 is found in the [E] group and the next slash
    // opens "[/E]", giving 3. A planet that a section does not list, such as P9 under HEAD1, gives
    // -1.
    const qsizetype at = section.indexOf(p2);
    if (at < 0)
        return -1;
    // Every group ends with its own closing tag, so the first "/" after the
    // planet is the one that names its group.
    const qsizetype slash = section.indexOf(QLatin1Char('/'), at);
    if (slash < 0 || slash + 1 >= section.size())
        return 0;
    switch (section.at(slash + 1).unicode()) {
    case 'E':
        return 3;
    case 'F':
        return 1;
    case 'N':
        return 2;
    default:
        return 0;
    }
}

QList<int> signEnemies(int p)
{
    switch (p) {
    case 1: return {3, 6, 8, 9};
    case 2: return {7};
    case 3: return {1, 7};
    case 4: return {2, 8};
    case 5: return {2};
    case 6: return {1, 9, 7, 4};
    case 7: return {8, 9};
    case 8: return {1, 7, 4, 9};
    case 9: return {1, 6, 8, 7};
    default: return {};
    }
}

bool aspectsSign(int aspecter, int from, int target)
{
    switch (aspecter) {
    // Zero-based offsets: Mars's {3, 6, 7} are its 4th, 7th and 8th, and any other number gets
    // only the 7th.
    case 4: return oneOf(from, target, {3, 6, 7});
    case 5: return oneOf(from, target, {4, 6, 8});
    case 6: return oneOf(from, target, {2, 6, 9});
    default: return oneOf(from, target, {6});
    }
}

bool maleficAspectsSign(int malefic, bool backward, int from, int target)
{
    if (malefic == 4)
        return backward ? oneOf(from, target, {3, 6, 7}) : oneOf(from, target, {4, 7, 8});
    if (malefic == 6)
        return backward ? oneOf(from, target, {2, 6, 9}) : oneOf(from, target, {3, 7, 9});
    // Only Mars and Saturn have sets here, so any other planet returns false rather than the plain
    // 7th of aspectsSign.
    return false;
}

bool naturalBenefic(int p) { return p == 2 || p == 3 || p == 5 || p == 7; }

bool naturalMalefic(int p) { return p == 1 || p == 4 || p == 6 || p == 8 || p == 9; }

// The first argument is the target counted from the second: inKendra(4, 1) is true since sign 4
// lies offset 3 on from sign 1.
bool inKendra(int s1, int s2) { return oneOf(s2, s1, {0, 3, 6, 9}); }
bool inTrikona(int s1, int s2) { return oneOf(s2, s1, {0, 4, 8}); }
bool inTrika(int s1, int s2) { return oneOf(s2, s1, {5, 7, 11}); }
bool inPanaphara(int s1, int s2) { return oneOf(s2, s1, {1, 4, 7, 10}); }
bool inApoklima(int s1, int s2) { return oneOf(s2, s1, {2, 5, 8, 11}); }

int traditionalNumber(int p)
{
    switch (p) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 4;
    case 3: return 6;
    case 4: return 3;
    case 5: return 5;
    case 6: return 7;
    case 7: return 2;
    case 8: return 8;
    case 9: return 9;
    default: return -1;
    }
}

} // namespace RelationRules
