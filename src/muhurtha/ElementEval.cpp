/*
 * Parses element items and decides each code's presence at a moment from one static table of codes
 * and tests, built on first use. The lookup hash and the list of codes are both built from that
 * table, so they hold the same codes in its order.
 */
#include "muhurtha/ElementEval.h"

#include "calc/PlanetIndex.h"
#include "muhurtha/ElementChecks.h"

#include <QHash>

ElementItem ParseElementItem(const QString &item)
{
    // With two or more colons, as in "T:5:6", the argument stays empty. An empty item still splits
    // into one empty piece, so first() always has something to read.
    const QStringList pieces = item.split(QLatin1Char(':'));
    ElementItem e;
    e.code = pieces.first().toUpper();
    if (pieces.size() == 2)
        e.argument = pieces.at(1);
    bool ok = false;
    const int n = e.argument.toInt(&ok);
    // The round trip rejects "05", which toInt reads as 5, so a numeric match equals a match of
    // the texts. An empty argument fails toInt and is never numeric.
    e.numeric = ok && QString::number(n) == e.argument;
    e.number = e.numeric ? n : 0;
    return e;
}

bool IsMatch(const QString &a, const QString &b) { return a == b; }

QString FructEntry(const QString &code, int score)
{
    return code + QLatin1Char('-') + QString::number(score) + QLatin1Char(':');
}

namespace {

using Test = ElementTest;

// IsMatch of the value's decimal text and the argument, without writing the
// text at every sample.
bool matches(int value, const ElementItem &item) { return item.numeric && value == item.number; }

// The argument is compared with the moment's value only when it is numeric, so "T:x" never
// matches. The marriage flag is ignored.
bool tithiIs(const ElementItem &i, MomentFacts &f, bool) { return matches(f.Tithi(), i); }
bool nakshatraIs(const ElementItem &i, MomentFacts &f, bool) { return matches(f.Nakshatra(), i); }
bool weekdayIs(const ElementItem &i, MomentFacts &f, bool) { return matches(f.WeekDayOfBirth(), i); }
bool lagnaIs(const ElementItem &i, MomentFacts &f, bool) { return matches(f.PlanetSign(PlanetIndex::Lagna), i); }
bool monthIs(const ElementItem &i, MomentFacts &f, bool) { return matches(f.VikramiMonth(), i); }

// A code that reads no argument.
Test plain(bool (*check)(MomentFacts &))
{
    return [check](const ElementItem &, MomentFacts &f, bool) { return check(f); };
}

// A natal code, read against the person's chart or, for a couple, against
// each partner's: present when it holds for either of them, or, with
// `forBoth`, only when it holds for the boy and for the girl (a missing chart
// fails it).
Test natal(bool (*check)(const NatalMoon &, MomentFacts &), bool forBoth = false)
{
    return [check, forBoth](const ElementItem &, MomentFacts &f, bool marriage) {
        if (!marriage) {
            const auto person = f.Natal(NatalChart::Person);
            return person && check(*person, f);
        }
        for (NatalChart who : {NatalChart::Boy, NatalChart::Girl}) {
            const auto partner = f.Natal(who);
            // A missing chart counts as not holding. The loop returns at the first partner whose
            // answer differs from forBoth. Example: the boy holds and the girl has no chart.
            // Without forBoth this returns true at the boy; with forBoth it returns false at the
            // girl.
            const bool holds = partner && check(*partner, f);
            if (holds != forBoth)
                return holds;
        }
        return forBoth;
    };
}

struct Entry {
    const char *code;
    Test test;
};

const std::vector<Entry> &entries()
{
    using namespace ElementChecks;
    // Aliases share a test, as D and D2 or BHADRA and BHADRABAD. A code listed twice would keep
    // only its last test in the hash but would appear twice in ElementCodes.
    static const std::vector<Entry> table = {
        {"T", tithiIs},
        {"N", nakshatraIs},
        {"D", weekdayIs},
        {"D2", weekdayIs},
        {"L", lagnaIs},
        {"L2", lagnaIs},
        // Chandra bala of a marriage is the Moon's strength for bride and
        // groom alike.
        {"M12", natal(MoonNotBadFromNatal, /*forBoth=*/true)},
        {"TG", natal(TaraGoodFromNatal)},
        {"M", monthIs},
        {"KP", tithiIs},
        {"SP", tithiIs},
        {"RIKTABAD", plain(Riktabad)},
        {"UTTARAYAN", plain(Uttarayan)},
        {"RAHUKAAL", plain(RahuKaal)},
        {"DP", plain(YogaDP)},
        {"TP", plain(YogaTP)},
        {"PH", plain(Panchak)},
        {"SD", plain(YogaSD)},
        {"SSD", plain(YogaSSD)},
        {"DP2", plain(YogaDP)},
        {"TP2", plain(YogaTP)},
        {"MN", monthIs},
        {"BHADRA", plain(Bhadra)},
        {"BHADRABAD", plain(Bhadra)},
        {"MDIR", plain(MoonDirGood)},
        {"YOGNIV", plain(Yogini)},
        {"DISHASHULA", plain(DishaShula)},
        {"VISHDAY", plain(VishDay)},
        {"VISHTITHI", plain(VishTithi)},
        {"JUPVENCOMBUST", plain(JupVenCombust)},
        {"LAGNASHUDDHI", plain(LagnaShuddhi)},
        {"VEDHANAK", plain(VedhaNak)},
        {"LATTADOSHA", plain(LattaDosha)},
        {"PAATDOSHA", plain(PaatDosha)},
        {"KRANTISAMYA", plain(KrantiSamya)},
        {"YUTIDOSHA", plain(YutiDosha)},
        {"JAMITRADOSHA", plain(JamitraDosha)},
        {"EKARGALADOSHA", plain(EkargalaDosha)},
        {"UPAGRAHADOSHA", plain(UpagrahaDosha)},
        {"TITHIDAGDHADOSHA", plain(TithiDagdha)},
        {"EARTHSLEEPING", plain(EarthSleeping)},
        {"HARISHAYAN", plain(HariShayan)},
        {"KHARMAAS", plain(KharMaas)},
        {"BOYSURYA", plain(BoySurya)},
        {"GIRLGURU", plain(GirlGuru)},
        {"BOYMOON", plain(BoyMoon)},
        {"GIRLMOON", plain(GirlMoon)},
    };
    return table;
}

const QHash<QString, Test> &byCode()
{
    static const QHash<QString, Test> map = [] {
        QHash<QString, Test> m;
        for (const Entry &e : entries())
            m.insert(QString::fromLatin1(e.code), e.test);
        return m;
    }();
    return map;
}

} // namespace

const QStringList &ElementCodes()
{
    static const QStringList codes = [] {
        QStringList c;
        for (const Entry &e : entries())
            c << QString::fromLatin1(e.code);
        return c;
    }();
    return codes;
}

const ElementTest *FindElementTest(const QString &code)
{
    const auto it = byCode().constFind(code);
    // The pointer points into the static hash, which is never changed after it is built, so it
    // stays valid for the program's life.
    return it == byCode().constEnd() ? nullptr : &*it;
}

std::optional<bool> ElementPresent(const ElementItem &item, MomentFacts &facts, bool marriage)
{
    // The lookup is case-sensitive. ParseElementItem upper-cases the code, but a code built
    // another way must already be upper-case.
    const ElementTest *test = FindElementTest(item.code);
    if (!test)
        return std::nullopt;
    // An unknown code gives none rather than false, so callers can tell it apart from an absent
    // element.
    return (*test)(item, facts, marriage);
}
