// The shipped rules catalogue against the classical rules it stands for: no
// muhurtha rewards a tithi, month or nakshatra that its activity's rules
// forbid, every prohibition and dosha of an activity is listed, and a closed
// moment (a prohibition, or enough doshas together) scores below any
// permitted one.
#include "muhurtha/ElementEval.h"
#include "muhurtha/ScoreBook.h"
#include "platform/Database.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

struct Rules {
    QStringList codes;                // distinct codes, in list order
    QHash<QString, QSet<int>> values; // the arguments of each value code
};

class MuhuRules : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")),
                            Database::Mode::ReadOnly);
        RecordSet rs = RecordSet::table(db, QStringLiteral("MUHU"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            Rules r;
            for (const QString &raw : rs.field("val").toString().split(QLatin1Char(','))) {
                const ElementItem item = ParseElementItem(raw);
                if (!r.codes.contains(item.code))
                    r.codes << item.code;
                if (!item.argument.isEmpty())
                    r.values[item.code].insert(item.argument.toInt());
            }
            muhurthas.insert(rs.field("MCode").toString(), r);
        }
        RecordSet score = RecordSet::table(db, QStringLiteral("SCORE"));
        for (score.moveFirst(); !score.eof(); score.moveNext())
            points.insert(score.field("element").toString(), score.field("Presence").toInt());
    }
    static void TearDownTestSuite()
    {
        db.reset();
        muhurthas.clear();
        points.clear();
    }

    static const Rules &rules(const QString &code)
    {
        const auto it = muhurthas.constFind(code);
        EXPECT_NE(it, muhurthas.constEnd()) << code.toStdString();
        static const Rules none;
        return it == muhurthas.constEnd() ? none : *it;
    }

    // The favourable tithis, whichever tithi code the muhurtha uses.
    static QSet<int> tithis(const Rules &r)
    {
        return r.values.value("T") | r.values.value("SP") | r.values.value("KP");
    }

    static QSet<int> months(const Rules &r) { return r.values.value("M") | r.values.value("MN"); }

    static inline DatabasePtr db;
    static inline QHash<QString, Rules> muhurthas;
    static inline QHash<QString, int> points;
};

// The closed seasons: periods in which the texts forbid the activities that
// list them.
const QStringList kProhibitions = {"HARISHAYAN", "KHARMAAS", "JUPVENCOMBUST"};

// Muhurthas whose work is stern by nature (cutting, pulling down, acting
// against someone) and which the fierce stars and empty tithis suit.
const QSet<QString> kStern = {"DEMOLITION", "LAWSUIT2", "ENEMYACTION", "SURGERY"};

QString listOf(const QSet<int> &set)
{
    QList<int> v(set.begin(), set.end());
    std::sort(v.begin(), v.end());
    QStringList out;
    for (int x : v)
        out << QString::number(x);
    return out.join(QLatin1Char(','));
}

// A closed moment must score below any permitted moment: a prohibition's
// points, or those that enough doshas together take, outweigh every
// favourable point the closed moment can have and every fault a permitted
// one can carry (with fewer doshas than close it), so a closed moment's
// score is also below 0 and reads as 0 per cent.
TEST_F(MuhuRules, AClosedMomentScoresBelowEveryPermittedOne)
{
    for (const QString &code : kProhibitions)
        ASSERT_TRUE(points.contains(code)) << code.toStdString();
    for (auto it = muhurthas.constBegin(); it != muhurthas.constEnd(); ++it) {
        int gain = 0, loss = 0;
        QList<int> doshas;
        for (const QString &code : it->codes) {
            const int p = points.value(code);
            if (ScoreBook::IsDosha(code))
                doshas << -p;
            else if (p > 0)
                gain += p;
            else if (!kProhibitions.contains(code))
                loss -= p;
        }
        std::sort(doshas.begin(), doshas.end(), std::greater<int>());
        for (int i = 0; i < int(doshas.size()) && i < ScoreBook::DoshasThatClose - 1; ++i)
            loss += doshas[i];
        const bool closable = doshas.size() >= ScoreBook::DoshasThatClose;
        for (const QString &code : it->codes) {
            if (kProhibitions.contains(code))
                EXPECT_GT(-points.value(code), gain + loss) << it.key().toStdString() << " " << code.toStdString();
        }
        if (closable)
            EXPECT_GT(-ScoreBook::ProhibitionPoints, gain + loss) << it.key().toStdString();
    }
}

// Where the texts forbid an activity in a period, its list names the
// prohibition; a wedding's list names its doshas.
TEST_F(MuhuRules, TheProhibitionsOfEachActivityAreListed)
{
    const struct {
        const char *prohibition;
        QStringList muhurthas;
    } cases[] = {
        // Vishnu's sleep.
        {"HARISHAYAN", {"VIVAHA", "UPANAYANA", "GRIHAPRAVESH", "DEITYINSTALL", "KARNAVEDHA"}},
        // Combust Jupiter or Venus, and khar maas, which bars the same works.
        {"JUPVENCOMBUST",
         {"VIVAHA", "ENGAGEMENT", "UPANAYANA", "MUNDAN", "KARNAVEDHA", "AKSHARA", "VIDYARAMBHA", "VEDICSTUDY",
          "FOUNDATION", "GRIHAPRAVESH", "WELLDIG", "DEITYINSTALL", "PILGRIMAGE"}},
        {"KHARMAAS",
         {"VIVAHA", "ENGAGEMENT", "UPANAYANA", "MUNDAN", "KARNAVEDHA", "AKSHARA", "VIDYARAMBHA", "VEDICSTUDY",
          "FOUNDATION", "GRIHAPRAVESH", "WELLDIG", "DEITYINSTALL", "PILGRIMAGE"}},
        // The doshas of a wedding, which it weighs and counts.
        {"LATTADOSHA", {"VIVAHA"}},
        {"PAATDOSHA", {"VIVAHA"}},
        {"KRANTISAMYA", {"VIVAHA"}},
        {"YUTIDOSHA", {"VIVAHA"}},
        {"JAMITRADOSHA", {"VIVAHA"}},
        {"UPAGRAHADOSHA", {"VIVAHA"}},
        {"TITHIDAGDHADOSHA", {"VIVAHA"}},
    };
    for (const auto &c : cases) {
        for (const QString &m : c.muhurthas)
            EXPECT_TRUE(rules(m).codes.contains(c.prohibition)) << m.toStdString() << " " << c.prohibition;
    }
}

// A month that a prohibition of the muhurtha covers from end to end is never
// one of its favourable months: Vishnu's sleep holds through Shravana,
// Bhadrapada and Ashwin, khar maas while the Sun is in Sagittarius or Pisces.
TEST_F(MuhuRules, NoFavourableMonthLiesWhollyUnderTheMuhurthasProhibitions)
{
    const QHash<QString, QSet<int>> covered = {{"HARISHAYAN", {4, 5, 6}}, {"KHARMAAS", {9, 12}}};
    for (auto it = muhurthas.constBegin(); it != muhurthas.constEnd(); ++it) {
        for (auto c = covered.constBegin(); c != covered.constEnd(); ++c) {
            if (it->codes.contains(c.key()))
                EXPECT_FALSE(months(*it).intersects(c.value()))
                    << it.key().toStdString() << " rewards " << listOf(months(*it)).toStdString() << " under "
                    << c.key().toStdString();
        }
    }
}

// The months each activity's rules allow; the favourable months of its
// muhurtha lie within them.
TEST_F(MuhuRules, FavourableMonthsAreAmongThoseTheActivityAllows)
{
    const struct {
        const char *muhurtha;
        QSet<int> allowed;
    } cases[] = {
        // Sun in Aries, Taurus, Gemini (early Ashadha), Scorpio, Capricorn,
        // Aquarius.
        {"VIVAHA", {1, 2, 3, 8, 10, 11}},
        // The Sun's northward course.
        {"UPANAYANA", {10, 11, 12, 1, 2, 3}},
        {"MUNDAN", {10, 11, 12, 1, 2, 3}},
        // Vaishakha, Jyeshtha, Magha, Phalguna; Kartika and Margashirsha
        // middling.
        {"GRIHAPRAVESH", {1, 2, 10, 11, 7, 8}},
        {"RENOVATEDENTRY", {1, 2, 10, 11, 7, 8}},
        // Griharambha: Chaitra, Vaishakha, Shravana, Kartika, Magha.
        {"FOUNDATION", {12, 1, 4, 7, 10}},
    };
    QSet<QString> checked;
    for (const auto &c : cases) {
        const QSet<int> m = months(rules(c.muhurtha));
        EXPECT_FALSE(m.isEmpty()) << c.muhurtha;
        EXPECT_TRUE((m - c.allowed).isEmpty())
            << c.muhurtha << " rewards " << listOf(m - c.allowed).toStdString();
        checked.insert(c.muhurtha);
    }
    // A muhurtha that rewards months has its months checked here.
    for (auto it = muhurthas.constBegin(); it != muhurthas.constEnd(); ++it)
        EXPECT_TRUE(months(*it).isEmpty() || checked.contains(it.key())) << it.key().toStdString();
}

// The rikta tithis (4th, 9th, 14th of either half) and the new moon are
// empty of results; only stern work that wants them lists them.
TEST_F(MuhuRules, NoRiktaTithiOrNewMoonIsFavourable)
{
    const QSet<int> emptyDays = {4, 9, 14, 19, 24, 29, 30};
    for (auto it = muhurthas.constBegin(); it != muhurthas.constEnd(); ++it) {
        if (it.key() == "SURGERY")
            continue; // the rikta tithis are the ones chosen for cutting
        const QSet<int> found = tithis(*it) & emptyDays;
        EXPECT_TRUE(found.isEmpty()) << it.key().toStdString() << " lists " << listOf(found).toStdString();
    }
}

// A wedding's tithis are those the texts accept: the best of the bright half
// and the waning half up to its 10th, never the 6th, 8th or 12th of either
// half nor any waning tithi from the 11th on.
TEST_F(MuhuRules, AWeddingRewardsTheTithisTheTextsAcceptAndNoneTheyReject)
{
    const QSet<int> found = tithis(rules("VIVAHA"));
    const QSet<int> accepted = {2, 3, 5, 7, 10, 11, 13, 16, 17, 18, 20, 22, 25};
    EXPECT_TRUE(found.contains(accepted)) << listOf(found).toStdString();
    const QSet<int> rejected = {6, 8, 12, 21, 23, 26, 27, 28, 29, 30};
    EXPECT_FALSE(found.intersects(rejected)) << listOf(found).toStdString();
}

// The fierce (ugra: 2, 10, 11, 20, 25) and sharp (tikshna: 6, 9, 18, 19)
// nakshatras suit destruction and separation, and Krittika (3) is barred for
// auspicious work; a gentle muhurtha rewards one only where its activity's
// own rules name it.
TEST_F(MuhuRules, FierceAndSharpNakshatrasOnlyWhereTheActivityNamesThem)
{
    const QSet<int> barred = {2, 3, 6, 9, 10, 11, 18, 19, 20, 25};
    const QHash<QString, QSet<int>> named = {
        {"HOUSEBUY", {9, 10, 11, 19}},
        {"CATTLEBUY", {18}},
        {"FOUNDATION", {18}},
        {"WELLDIG", {10}},
        {"AKSHARA", {6}},
        {"VIDYARAMBHA", {6}},
        {"ARTSTUDY", {18}},
        {"ASTROSTUDY", {19}},
        {"NOMINATION", {2, 20}},
        {"TAKECHARGE", {6}},
        {"PLOUGHING", {19}},
        {"SOWING", {10, 19}},
        {"HARVEST", {2, 6, 10}},
        {"GRAINSTORE", {2, 6, 10, 11, 19}},
        {"DEBTCOLLECT", {3, 10, 19}},
        {"NAMAKARANA", {10}},
        {"JOURNEYSOUTH", {11}},
        {"JOURNEYWEST", {20}},
        {"VIVAHA", {10, 19}},
        {"ENGAGEMENT", {10, 19}},
        {"HAIRCUT", {18}},
        {"MUNDAN", {18}},
    };
    for (auto it = muhurthas.constBegin(); it != muhurthas.constEnd(); ++it) {
        if (kStern.contains(it.key()))
            continue;
        const QSet<int> found = (it->values.value("N") & barred) - named.value(it.key());
        EXPECT_TRUE(found.isEmpty()) << it.key().toStdString() << " lists " << listOf(found).toStdString();
    }
}

// Nakshatras that an activity's own rules reject.
TEST_F(MuhuRules, NoNakshatraTheActivityRejectsIsFavourable)
{
    const QSet<int> journey = {2, 3, 6, 9, 10, 14, 15, 16};
    const struct {
        const char *muhurtha;
        QSet<int> rejected;
    } cases[] = {
        {"JOURNEYEAST", journey | QSet<int>{18}}, // and each direction's shula star
        {"JOURNEYSOUTH", journey | QSet<int>{25}},
        {"JOURNEYWEST", journey | QSet<int>{4}},
        {"JOURNEYNORTH", journey | QSet<int>{12}},
        {"PILGRIMAGE", journey},
        {"AIRTRAVEL", journey},
        {"SEAVOYAGE", journey},
        {"VIVAHA", {8}}, // Pushya, good for all but a wedding
        {"ENGAGEMENT", {8}},
        {"ANNAPRASHANA", {2, 3, 6, 9, 18, 20, 25}},
        {"LENDING", {3, 7, 10, 12, 19, 24}},
        {"BORROWING", {3, 7, 19, 23}},
        {"INVESTMENT", {2, 3, 9, 10, 11, 16, 18, 19, 20, 25}},
        {"BANKACCOUNT", {2, 3, 9, 10, 11, 16, 18, 19, 20, 25}},
    };
    for (const auto &c : cases) {
        const QSet<int> found = rules(c.muhurtha).values.value("N") & c.rejected;
        EXPECT_TRUE(found.isEmpty()) << c.muhurtha << " lists " << listOf(found).toStdString();
    }
}

} // namespace
