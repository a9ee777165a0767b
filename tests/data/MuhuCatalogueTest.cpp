// The shipped rules catalogue and its English texts, read back from the
// databases the build makes.
#include "muhurtha/ElementEval.h"
#include "muhurtha/ScoreBook.h"
#include "platform/Database.h"
#include "platform/Folders.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <QSet>

namespace {

struct Muhurtha {
    QString code, name, category, val, elements;
};

class MuhuCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        rules = Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")),
                               Database::Mode::ReadOnly);
        texts = Database::open(Folders::programFile(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")),
                               Database::Mode::ReadOnly);
        RecordSet rs = RecordSet::table(rules, QStringLiteral("MUHU"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            muhurthas.push_back({rs.field("MCode").toString(), rs.field("MName").toString(),
                                 rs.field("Category").toString(), rs.field("val").toString(),
                                 rs.field("Elements").toString()});
        }
    }
    static void TearDownTestSuite()
    {
        rules.reset();
        texts.reset();
        muhurthas.clear();
    }

    static bool hasText(const QString &table, const QString &head, const QString &category)
    {
        const QVariant v = texts->scalar(
            QStringLiteral("SELECT Val FROM %1 WHERE Head = ? AND Category = ?")
                .arg(Database::quoteId(table)),
            {head, category});
        return !v.isNull() && !v.toString().trimmed().isEmpty();
    }

    static int scoreRows(const QString &code)
    {
        return rules->scalar(QStringLiteral("SELECT COUNT(*) FROM SCORE WHERE element = ?"), {code})
            .toInt();
    }

    static QStringList distinctCodes(const QString &val)
    {
        QStringList codes;
        for (const QString &item : val.split(QLatin1Char(','))) {
            const QString code = ParseElementItem(item).code;
            if (!codes.contains(code))
                codes << code;
        }
        return codes;
    }

    static inline DatabasePtr rules;
    static inline DatabasePtr texts;
    static inline std::vector<Muhurtha> muhurthas;
};

// The codes that compare a value, with the range of that value.
const QHash<QString, std::pair<int, int>> kValueCodes = {
    {"T", {1, 30}}, {"KP", {16, 30}}, {"SP", {1, 15}}, {"N", {1, 27}}, {"D", {1, 7}},
    {"D2", {1, 7}}, {"L", {1, 12}},   {"L2", {1, 12}},  {"M", {1, 12}}, {"MN", {1, 12}},
};

TEST_F(MuhuCatalogue, EveryCategoryOfTheEntryWindowHasMuhurthas)
{
    const QStringList categories = {"Business", "BUYSELL", "Construction", "Court", "Education",
                                    "Election", "Farming", "FINANCE", "ENTERHOME", "BIRTHRITES",
                                    "Job", "Journey", "Marriage", "Miscellaneous"};
    QSet<QString> stored;
    for (const Muhurtha &m : muhurthas)
        stored.insert(m.category);
    for (const QString &c : categories) {
        // Stored exactly as the entry window's code, so that the marriage
        // test and the category query both find it.
        EXPECT_TRUE(stored.contains(c)) << c.toStdString();
        const int rows = rules->scalar(QStringLiteral("SELECT COUNT(*) FROM MUHU WHERE Category = ?"),
                                       {c}).toInt();
        EXPECT_GE(rows, 3) << c.toStdString();
    }
    EXPECT_EQ(stored.size(), categories.size());
}

TEST_F(MuhuCatalogue, CodesAreUniqueAndNamesUniqueWithinACategory)
{
    QSet<QString> codes, names;
    for (const Muhurtha &m : muhurthas) {
        EXPECT_FALSE(m.code.isEmpty());
        EXPECT_FALSE(m.name.trimmed().isEmpty()) << m.code.toStdString();
        EXPECT_FALSE(codes.contains(m.code.toUpper())) << m.code.toStdString();
        codes.insert(m.code.toUpper());
        const QString key = m.category.toUpper() + QLatin1Char('|') + m.name.toUpper();
        EXPECT_FALSE(names.contains(key)) << m.name.toStdString();
        names.insert(key);
    }
}

TEST_F(MuhuCatalogue, EveryItemParsesToAKnownCodeWithAnArgumentInRange)
{
    const QStringList known = ElementCodes();
    for (const Muhurtha &m : muhurthas) {
        QSet<QString> items;
        for (const QString &raw : m.val.split(QLatin1Char(','))) {
            const std::string where = m.code.toStdString() + ": " + raw.toStdString();
            EXPECT_EQ(raw, raw.trimmed().toUpper()) << where;
            EXPECT_FALSE(items.contains(raw)) << "listed twice " << where;
            items.insert(raw);
            const ElementItem item = ParseElementItem(raw);
            ASSERT_FALSE(item.code.isEmpty()) << where;
            EXPECT_TRUE(known.contains(item.code)) << where;
            if (kValueCodes.contains(item.code)) {
                bool ok = false;
                const int v = item.argument.toInt(&ok);
                const auto [lo, hi] = kValueCodes.value(item.code);
                EXPECT_TRUE(ok && v >= lo && v <= hi && QString::number(v) == item.argument)
                    << where;
            } else {
                EXPECT_FALSE(raw.contains(QLatin1Char(':'))) << where;
            }
        }
    }
}

TEST_F(MuhuCatalogue, ElementsListsTheDistinctCodesOfTheItems)
{
    for (const Muhurtha &m : muhurthas)
        EXPECT_EQ(m.elements.split(QLatin1Char(',')), distinctCodes(m.val)) << m.code.toStdString();
}

TEST_F(MuhuCatalogue, EachMuhurthaUsesOneCodeOfEachPair)
{
    const QList<QStringList> pairs = {{"T", "KP", "SP"}, {"D", "D2"},   {"L", "L2"},
                                      {"M", "MN"},       {"DP", "DP2"}, {"TP", "TP2"},
                                      {"BHADRA", "BHADRABAD"}};
    for (const Muhurtha &m : muhurthas) {
        const QStringList codes = distinctCodes(m.val);
        for (const QStringList &pair : pairs) {
            int used = 0;
            for (const QString &c : pair)
                used += codes.contains(c);
            EXPECT_LE(used, 1) << m.code.toStdString() << " " << pair.join('/').toStdString();
        }
        // Every muhurtha names its nakshatras and its tithis.
        EXPECT_TRUE(codes.contains("N")) << m.code.toStdString();
        EXPECT_TRUE(codes.contains("T") || codes.contains("KP") || codes.contains("SP"))
            << m.code.toStdString();
    }
}

TEST_F(MuhuCatalogue, EveryCodeHasOneScoreRowAndTheAttainableScoreIsReachable)
{
    for (const QString &code : ElementCodes())
        EXPECT_EQ(scoreRows(code), 1) << code.toStdString();

    RecordSet rs = RecordSet::table(rules, QStringLiteral("SCORE"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = rs.field("element").toString();
        const int points = rs.field("Presence").toInt();
        const bool always = rs.field("maxeffect").toInt() != 0;
        EXPECT_NE(points, 0) << code.toStdString();
        // A code that always counts toward the attainable score must be one a
        // perfect moment has: favourable, and not a bonus that needs a rare
        // combination.
        if (always) {
            EXPECT_GT(points, 0) << code.toStdString();
            EXPECT_FALSE(QStringList({"SD", "SSD", "DP", "TP", "BHADRA"}).contains(code))
                << code.toStdString();
        }
    }
}

// Only a closed season is a prohibition: Vishnu's sleep, khar maas (under
// which the intercalary month is found) and combust Jupiter or Venus. The
// doshas of a wedding are faults: each lowers the moment by less than a
// prohibition would, and the engine knows every one of them as a dosha, so
// that enough of them together close the moment.
TEST_F(MuhuCatalogue, OnlyTheClosedSeasonsAreProhibitionsAndTheDoshasAreFaults)
{
    const auto points = [](const QString &code) {
        return rules->scalar(QStringLiteral("SELECT Presence FROM SCORE WHERE element = ?"), {code}).toInt();
    };
    const QStringList seasons = {"HARISHAYAN", "KHARMAAS", "JUPVENCOMBUST"};
    const QStringList doshas = {"LATTADOSHA",    "PAATDOSHA",        "KRANTISAMYA",
                                "YUTIDOSHA",     "JAMITRADOSHA",     "UPAGRAHADOSHA",
                                "TITHIDAGDHADOSHA", "VEDHANAK",      "EKARGALADOSHA"};
    for (const QString &code : seasons) {
        EXPECT_TRUE(ScoreBook::Prohibits(points(code))) << code.toStdString();
        EXPECT_FALSE(ScoreBook::IsDosha(code)) << code.toStdString();
    }
    for (const QString &code : doshas) {
        EXPECT_LT(points(code), 0) << code.toStdString();
        EXPECT_FALSE(ScoreBook::Prohibits(points(code))) << code.toStdString();
        EXPECT_TRUE(ScoreBook::IsDosha(code)) << code.toStdString();
    }
    // No other code is a prohibition.
    RecordSet rs = RecordSet::table(rules, QStringLiteral("SCORE"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = rs.field("element").toString();
        EXPECT_EQ(ScoreBook::Prohibits(rs.field("Presence").toInt()), seasons.contains(code)) << code.toStdString();
    }
    // A single dosha costs no more than the fault the texts bar everywhere
    // (Bhadra), and vedha, shunned in every country, costs most among them.
    const int bhadra = points(QStringLiteral("BHADRABAD"));
    for (const QString &code : doshas) {
        EXPECT_GE(points(code), bhadra) << code.toStdString();
        EXPECT_GE(points(code), points(QStringLiteral("VEDHANAK"))) << code.toStdString();
    }
}

TEST_F(MuhuCatalogue, NoCodeThatCountsOnlyWhenPresentHidesInsideAnother)
{
    // A code found inside another listed one ("SD" in "SSD") would be taken
    // for present by any plain text search of the best moment's elements;
    // the codes of one list keep apart.
    for (const Muhurtha &m : muhurthas) {
        const QStringList codes = m.elements.split(QLatin1Char(','));
        for (const QString &inner : codes) {
            const bool always = rules->scalar(QStringLiteral("SELECT maxeffect FROM SCORE WHERE element = ?"),
                                              {inner}).toInt() != 0;
            if (always)
                continue;
            for (const QString &outer : codes)
                EXPECT_FALSE(outer != inner && outer.contains(inner))
                    << m.code.toStdString() << ": " << inner.toStdString() << " in " << outer.toStdString();
        }
    }
}

// What the rules reference lists as also good, or middling, for an activity
// is rewarded as its other entries are: the first tonsure on Swati, Jyeshtha
// and Shatabhisha, the first feeding of grain on the stars other sources
// add, and the house-warming in Kartika and Margashirsha.
TEST_F(MuhuCatalogue, TheReferencesAlsoGoodAndMiddlingEntriesAreRewarded)
{
    struct Case {
        const char *muhurtha;
        QStringList codes; // any of them
        QList<int> values;
    };
    const Case cases[] = {
        {"MUNDAN", {"N"}, {15, 18, 24}},
        {"ANNAPRASHANA", {"N"}, {4, 21, 26, 27}},
        {"GRIHAPRAVESH", {"M", "MN"}, {7, 8}},
    };
    for (const Case &c : cases) {
        const auto m = std::find_if(muhurthas.begin(), muhurthas.end(),
                                    [&](const Muhurtha &x) { return x.code == QLatin1String(c.muhurtha); });
        ASSERT_NE(m, muhurthas.end()) << c.muhurtha;
        QSet<QString> items;
        for (const QString &item : m->val.split(QLatin1Char(',')))
            items.insert(item);
        for (const int v : c.values) {
            bool listed = false;
            for (const QString &code : c.codes)
                listed = listed || items.contains(code + QLatin1Char(':') + QString::number(v));
            EXPECT_TRUE(listed) << c.muhurtha << " " << v;
        }
        for (const QString &code : c.codes) {
            if (m->elements.split(QLatin1Char(',')).contains(code))
                EXPECT_GT(rules->scalar(QStringLiteral("SELECT Presence FROM SCORE WHERE element = ?"), {code}).toInt(),
                          0)
                    << c.muhurtha;
        }
    }
}

TEST_F(MuhuCatalogue, CaptionsAndNamesOfTheMuhurthaCategoryExist)
{
    for (const char *head : {"Muhurtha", "MuhuResult", "MuhuDet", "BestMuhurtha"})
        EXPECT_TRUE(hasText("CNVT", head, "Muhurtha")) << head;
    for (const char *head : {"Score", "Percent"})
        EXPECT_TRUE(hasText("CNVT", head, "Gen")) << head;
    for (const Muhurtha &m : muhurthas) {
        EXPECT_TRUE(hasText("CNVT", m.code, "Muhurtha")) << m.code.toStdString();
        EXPECT_TRUE(hasText("Muhu", m.code, "Muhuname")) << m.code.toStdString();
    }
}

TEST_F(MuhuCatalogue, ScoreBandsCoverEveryPercentage)
{
    for (int band = 10; band <= 100; band += 10)
        EXPECT_TRUE(hasText("Muhu", QString::number(band), "Muhuscore")) << band;
}

// The check of one moment has its own captions and score bands, which do
// not send the user to search a span; the notes on the day of the best
// moment name the weekdays they are given.
TEST_F(MuhuCatalogue, TextsOfACheckedMomentAndOfTheDayExist)
{
    const auto muhuText = [](const QString &head, const QString &category) {
        return texts->scalar(QStringLiteral("SELECT Val FROM Muhu WHERE Head = ? AND Category = ?"), {head, category})
            .toString();
    };
    for (const char *head : {"MomentResult", "MomentDet", "MomentChecked"})
        EXPECT_TRUE(hasText("CNVT", head, "Muhurtha")) << head;
    for (int band = 10; band <= 100; band += 10) {
        EXPECT_TRUE(hasText("Muhu", QString::number(band), "Momentscore")) << band;
        const QString text = muhuText(QString::number(band), QStringLiteral("Momentscore"));
        for (const char *word : {"span", "search", "widen"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(word), Qt::CaseInsensitive)) << band << " " << word;
    }
    for (const char *head : {"BEFORESUNRISE", "DATENOSUNRISE", "NOSUNRISE", "NOSUNSET", "AFTERPOLARDAY"})
        EXPECT_TRUE(hasText("Muhu", head, "DayNote")) << head;
    for (const char *head : {"BEFORESUNRISE", "DATENOSUNRISE"}) {
        const QString before = muhuText(QString::fromLatin1(head), QStringLiteral("DayNote"));
        EXPECT_TRUE(before.contains(QStringLiteral("%1")) && before.contains(QStringLiteral("%2"))
                    && before.contains(QStringLiteral("%3")))
            << head;
    }
}

// The elements marked as barring every beginning are exactly those whose own
// explanation says the texts avoid or reject them for every beginning: each
// a code the engine knows, a fault by its points, with a name for the
// verdict that it holds a moment back.
TEST_F(MuhuCatalogue, TheBeginningBarsAreTheElementsWhoseTextBarsEveryBeginning)
{
    QSet<QString> marked;
    RecordSet bars = RecordSet::table(rules, QStringLiteral("BeginningBars"));
    for (bars.moveFirst(); !bars.eof(); bars.moveNext())
        marked.insert(bars.field(QStringLiteral("element")).toString());
    QSet<QString> saying;
    const QRegularExpression everyBeginning(QStringLiteral("(avoid|reject)[^.]*\\bevery\\b"));
    RecordSet rows = RecordSet::table(texts, QStringLiteral("Muhu"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.field(QStringLiteral("Category")).toString() == QLatin1String("MUHUPRED") &&
            everyBeginning.match(rows.field(QStringLiteral("Val")).toString()).hasMatch())
            saying.insert(rows.field(QStringLiteral("Head")).toString());
    }
    EXPECT_FALSE(marked.isEmpty());
    EXPECT_EQ(marked, saying);
    for (const QString &code : marked) {
        EXPECT_TRUE(ElementCodes().contains(code)) << code.toStdString();
        EXPECT_LT(rules->scalar(QStringLiteral("SELECT Presence FROM SCORE WHERE element = ?"), {code}).toInt(), 0)
            << code.toStdString();
        EXPECT_TRUE(hasText("Muhu", code, "MuhuElems")) << code.toStdString();
    }
    for (const char *category : {"Muhuscore", "Momentscore"}) {
        EXPECT_TRUE(hasText("Muhu", "HELDBACK", category)) << category;
        EXPECT_TRUE(texts->scalar(QStringLiteral("SELECT Val FROM Muhu WHERE Head = 'HELDBACK' AND Category = ?"),
                                  {QString::fromLatin1(category)})
                        .toString()
                        .contains(QStringLiteral("%1")));
    }
    // The cover's heading and note of a best moment held back.
    EXPECT_TRUE(hasText("CNVT", "HeldBackMuhurtha", "Muhurtha"));
    EXPECT_TRUE(texts->scalar(QStringLiteral("SELECT Val FROM Muhu WHERE Head = 'HELDBACK' AND Category = 'CoverNote'"))
                    .toString()
                    .contains(QStringLiteral("%1")));
    EXPECT_TRUE(hasText("Muhu", "LAGNASHUDDHIBROKEN", "MUHUPRED"));
    EXPECT_TRUE(hasText("Muhu", "LAGNASHUDDHIPLACE", "MUHUPRED"));
}

// The explanation heads the analysis page reads for each element code,
// favourable and unfavourable.
const QHash<QString, QStringList> kElementHeads = {
    {"T", {"TITHIGOOD", "TITHIBAD"}},         {"KP", {"TITHIGOOD", "TITHIBAD"}},
    {"SP", {"TITHIGOOD", "TITHIBAD"}},        {"D", {"GOODDAY", "BADDAY"}},
    {"D2", {"GOODDAY", "BADDAY"}},            {"L", {"LAGNAGOOD", "LAGNABAD"}},
    {"L2", {"LAGNAGOOD", "LAGNABAD"}},        {"M12", {"MOONGOOD", "MOONBAD"}},
    {"TG", {"TARAGOOD", "TARABAD"}},          {"M", {"MAASGOOD", "MAASBAD"}},
    {"MN", {"MAASGOOD", "MAASBAD"}},          {"MDIR", {"MOONDIRGOOD", "MOONDIRBAD"}},
    {"LAGNASHUDDHI", {"LAGNASHUDDHIGOOD", "LAGNASHUDDHIBAD"}},
    {"SD", {"SIDDHIYOGA"}},                   {"SSD", {"SARVARTHSIDDHI"}},
    {"DP", {"DWIPUSHKAR"}},                   {"DP2", {"DWIPUSHKAR"}},
    {"TP", {"TRIPUSHKAR"}},                   {"TP2", {"TRIPUSHKAR"}},
    {"PH", {"PANCHAKYOGA"}},
};

const QStringList kSelfHeads = {"UTTARAYAN", "BHADRA", "BHADRABAD", "RIKTABAD", "DISHASHULA",
                                "VISHDAY", "VISHTITHI", "JUPVENCOMBUST", "VEDHANAK",
                                "LATTADOSHA", "PAATDOSHA", "KRANTISAMYA", "YUTIDOSHA",
                                "JAMITRADOSHA", "EKARGALADOSHA", "UPAGRAHADOSHA",
                                "TITHIDAGDHADOSHA", "EARTHSLEEPING", "RAHUKAAL", "HARISHAYAN",
                                "KHARMAAS"};

TEST_F(MuhuCatalogue, EveryElementHasItsTitleAndExplanations)
{
    for (const QString &code : ElementCodes())
        EXPECT_TRUE(hasText("Muhu", code, "MuhuElems")) << code.toStdString();
    for (auto it = kElementHeads.begin(); it != kElementHeads.end(); ++it) {
        for (const QString &head : it.value())
            EXPECT_TRUE(hasText("Muhu", head, "MUHUPRED")) << head.toStdString();
    }
    for (const QString &head : kSelfHeads)
        EXPECT_TRUE(hasText("Muhu", head, "MUHUPRED")) << head.toStdString();
    // The intercalary month under "KHARMAAS", and a couple's Chandra bala.
    EXPECT_TRUE(hasText("Muhu", "ADHIKMAAS", "MuhuElems"));
    for (const char *head : {"ADHIKMAAS", "MOONGOODBOTH", "MOONBADBOTH"})
        EXPECT_TRUE(hasText("Muhu", head, "MUHUPRED")) << head;
}

TEST_F(MuhuCatalogue, EveryMuhurthaHasNakshatraTextsUnderItsPredictionCode)
{
    for (const Muhurtha &m : muhurthas) {
        // Found by the muhurtha's name and by its code alike.
        for (const QString &key : {m.name, m.code}) {
            const QVariant pred = rules->scalar(
                QStringLiteral("SELECT MuhuPredcode FROM MuhuConvert WHERE Muhuname = ?"), {key});
            ASSERT_FALSE(pred.isNull()) << key.toStdString();
            EXPECT_TRUE(hasText("Muhu", pred.toString(), "NAKGOOD")) << pred.toString().toStdString();
            EXPECT_TRUE(hasText("Muhu", pred.toString(), "NAKBAD")) << pred.toString().toStdString();
        }
    }
}

} // namespace
