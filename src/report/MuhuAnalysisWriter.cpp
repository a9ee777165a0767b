/*
 * Writes the muhurtha analysis into a QTextEdit. Write inserts the heading, the result line and
 * the score, then the closed note, the score verdict, the day note and a report for each element;
 * each step sets its style before inserting text. All wording comes from the text chart: general
 * reads the CNVT table and muhu reads the Muhu table. Element reports choose a head and a category
 * from the element code and from whether it counted as favourable. Findings are named through a
 * FindingNames built from the same input, so the verdict, the closed note and the headings agree.
 */
#include "report/MuhuAnalysisWriter.h"

#include "calc/clsPlanets.h"
#include "platform/Numbers.h"
#include "startup/Functions2.h"
#include "records/Common.h"

#include <QHash>
#include <QSet>
#include <QTextCharFormat>
#include <QTextEdit>

#include <cmath>

namespace {

// Holds the head used for a favourable outcome and the one for an unfavourable outcome. Several
// codes share one pair, and some pairs use the same head for both.
struct HeadPair {
    const char *favourable;
    const char *unfavourable;
};

// Heads of the explanations in category MUHUPRED; a code that is missing
// here has no explanation ("N" is read under the prediction code).
HeadPair headsOf(const QString &code)
{
    static const QHash<QString, HeadPair> table = {
        {"T", {"TITHIGOOD", "TITHIBAD"}},       {"KP", {"TITHIGOOD", "TITHIBAD"}},
        {"SP", {"TITHIGOOD", "TITHIBAD"}},      {"D", {"GOODDAY", "BADDAY"}},
        {"D2", {"GOODDAY", "BADDAY"}},          {"L", {"LAGNAGOOD", "LAGNABAD"}},
        {"L2", {"LAGNAGOOD", "LAGNABAD"}},      {"M12", {"MOONGOOD", "MOONBAD"}},
        {"TG", {"TARAGOOD", "TARABAD"}},        {"M", {"MAASGOOD", "MAASBAD"}},
        {"MN", {"MAASGOOD", "MAASBAD"}},        {"MDIR", {"MOONDIRGOOD", "MOONDIRBAD"}},
        {"LAGNASHUDDHI", {"LAGNASHUDDHIGOOD", "LAGNASHUDDHIBAD"}},
        {"SD", {"SIDDHIYOGA", "SIDDHIYOGA"}},   {"SSD", {"SARVARTHSIDDHI", "SARVARTHSIDDHI"}},
        {"DP", {"DWIPUSHKAR", "DWIPUSHKAR"}},   {"DP2", {"DWIPUSHKAR", "DWIPUSHKAR"}},
        {"TP", {"TRIPUSHKAR", "TRIPUSHKAR"}},   {"TP2", {"TRIPUSHKAR", "TRIPUSHKAR"}},
        {"PH", {"PANCHAKYOGA", "PANCHAKYOGA"}},
    };
    const auto it = table.find(code);
    if (it != table.end())
        return *it;
    // An unknown code gives two null heads. GetElementTextHead turns these into an empty head, and
    // AddElementText then writes nothing.
    return {nullptr, nullptr};
}

bool hasOwnHead(const QString &code)
{
    // For these codes the explanation head is the code itself, whatever the outcome.
    static const QSet<QString> codes = {
        "UTTARAYAN",     "BHADRA",          "BHADRABAD",     "RIKTABAD",     "DISHASHULA",
        "VISHDAY",       "VISHTITHI",       "JUPVENCOMBUST", "VEDHANAK",     "LATTADOSHA",
        "PAATDOSHA",     "KRANTISAMYA",     "YUTIDOSHA",     "JAMITRADOSHA", "EKARGALADOSHA",
        "UPAGRAHADOSHA", "TITHIDAGDHADOSHA", "EARTHSLEEPING", "RAHUKAAL",    "HARISHAYAN",
        "KHARMAAS"};
    return codes.contains(code);
}

} // namespace

MuhuAnalysisWriter::MuhuAnalysisWriter(QTextEdit *text, const MuhuAnalysisInput &input)
    : m_text(text), m_in(input), m_names(input.textChart, input.intercalaryMonth, input.kharMaasSign)
{
}

void MuhuAnalysisWriter::Write()
{
    // Every table read below goes through textChart, so nothing is written without it.
    if (!m_text || !m_in.textChart)
        return;
    const QString dash = GetLangSymbol(4, m_in.textChart->GetTxtDB());
    SetHeadingStyle(m_text);
    insert(Enters(1) + general("Muhurtha", "Muhurtha") + " " + dash + " " + muhu(m_in.muhuCode, "Muhuname") +
           Enters(1));
    SetSubHeadStyle(m_text);
    // A checked moment is no search's result.
    insert(Enters(1) + general(m_in.momentCheck ? "MomentResult" : "MuhuResult", "Muhurtha"));
    // A span with no permitted moment has no best muhurtha, only a least bad moment.
    if (m_in.noPermittedMoment)
        insert(Enters(1) + general("NoMuhurtha", "Muhurtha"));
    insert(Enters(1) + general("Score", "Gen") + " " + dash + " ");
    // Only the percentage is set in 12-point Arial over the subheading style. SetSubHeadStyle then
    // restores that style for the Percent text.
    QTextCharFormat number;
    number.setFontFamilies({QStringLiteral("Arial")});
    number.setFontPointSize(12);
    m_text->mergeCurrentCharFormat(number);
    insert(Num::plain(m_in.percent) + " ");
    SetSubHeadStyle(m_text);
    insert(general("Percent", "Gen") + Enters(2));
    AddClosedNote();
    AddScoreText();
    AddDayNote();
    AddElementTexts();
}

int MuhuAnalysisWriter::ScoreBand(double percent)
{
    const long long r = Num::roundHalfEven(percent);
    const long long band = 10 * (r / 10 + 1);
    return int(qMin<long long>(band, 100));
}

void MuhuAnalysisWriter::AddScoreText()
{
    SetNormalStyle(m_text);
    // The bands of a search speak of the span searched; a checked moment
    // has bands of its own.
    const char *category = m_in.momentCheck ? "Momentscore" : "Muhuscore";
    // No band's words stand above a finding that bars every beginning or
    // closes the moment; the verdict names them as the closing note does.
    const QStringList holding = FindingNames::HoldingBack(m_in.heldBackCodes, m_in.prohibitions);
    // When anything holds the moment back, the HELDBACK text replaces the band text, with the
    // names in place of "%1". Only one of the two is ever written.
    if (!holding.isEmpty()) {
        QString verdict = muhu(QStringLiteral("HELDBACK"), category);
        verdict.replace(QStringLiteral("%1"), m_names.Names(holding).join(QStringLiteral(", ")));
        insert(verdict + Enters(2));
        return;
    }
    // The band number, for example "70", is used as the head within the category.
    insert(muhu(QString::number(ScoreBand(m_in.percent)), category) + Enters(2));
}

// What closes the moment shown: of a span, when every moment of it is
// closed; of a checked moment, whenever it is.
void MuhuAnalysisWriter::AddClosedNote()
{
    // The note is written only when there are prohibitions and either the span had no permitted
    // moment or a single moment was checked. NOPERMITTED wins when both hold.
    if (m_in.prohibitions.isEmpty() || !(m_in.noPermittedMoment || m_in.momentCheck))
        return;
    QString note = m_in.noPermittedMoment ? muhu(QStringLiteral("NOPERMITTED"), QStringLiteral("SpanNote"))
                                          : muhu(QStringLiteral("CLOSED"), QStringLiteral("MomentNote"));
    note.replace(QStringLiteral("%1"), m_names.Names(m_in.prohibitions).join(QStringLiteral(", ")));
    SetNormalStyle(m_text);
    insert(note + Enters(2));
}

void MuhuAnalysisWriter::AddDayNote()
{
    using DayNote = MuhuAnalysisInput::DayNote;
    if (m_in.dayNote == DayNote::None)
        return;
    // Any value other than the four named ones falls through to NOSUNRISE.
    const char *head = m_in.dayNote == DayNote::BeforeSunrise        ? "BEFORESUNRISE"
                       : m_in.dayNote == DayNote::DateWithoutSunrise ? "DATENOSUNRISE"
                       : m_in.dayNote == DayNote::NoSunset           ? "NOSUNSET"
                       : m_in.dayNote == DayNote::AfterPolarDay      ? "AFTERPOLARDAY"
                                                                     : "NOSUNRISE";
    QString note = muhu(QString::fromLatin1(head), "DayNote");
    // The day name fills "%1", the civil day name "%2" and the sunrise text "%3"; replace returns
    // the string, so the calls chain.
    note.replace(QStringLiteral("%1"), m_in.dayName)
        .replace(QStringLiteral("%2"), m_in.civilDayName)
        .replace(QStringLiteral("%3"), m_in.sunriseText);
    SetNormalStyle(m_text);
    insert(note + Enters(2));
}

void MuhuAnalysisWriter::AddElementTexts()
{
    // The codes are taken in list order. An empty list still yields one empty code, which neither
    // GetElementScore nor IsReportedWhenAbsent accepts, so nothing is written for it.
    for (const QString &code : m_in.muhuElements.split(QLatin1Char(',')))
        AddElementReport(code);
}

void MuhuAnalysisWriter::AddElementReport(const QString &code)
{
    long score = 0;
    // Khar maas gets its own report only when it has a score entry. Without one it writes nothing,
    // because it is not among the codes reported when absent.
    if (code == QLatin1String("KHARMAAS") && GetElementScore(m_in.fructElems, code, &score)) {
        AddKharMaasReport();
        return;
    }
    if (GetElementScore(m_in.fructElems, code, &score)) {
        AddElementHeading(code);
        // A positive score counts as favourable, while zero and negative scores are unfavourable.
        // LAGNASHUDDHI also appends what breaks it.
        AddElementText(score > 0, code, code == QLatin1String("LAGNASHUDDHI") ? PurityBreakText() : QString());
    } else if (IsReportedWhenAbsent(code)) {
        AddElementHeading(code);
        AddElementText(IsFaultWhenPresent(code), code);
    }
}

// Khar maas and the intercalary month close the same activities under one
// element; the page names whichever of them holds, and the intercalary
// month by the name the almanacs give it.
void MuhuAnalysisWriter::AddKharMaasReport()
{
    const QString intercalary = QStringLiteral("ADHIKMAAS");
    // A heading is written for each code that CodesOf gives, ADHIKMAAS first and then KHARMAAS.
    for (const QString &code : m_names.CodesOf(QStringLiteral("KHARMAAS"))) {
        AddElementHeading(code);
        if (code != intercalary) {
            AddElementText(false, code);
            continue;
        }
        // The intercalary text is followed by the ADHIKMAASNAME sentence only when a month name
        // was given.
        QString more;
        if (!m_in.intercalaryMonthName.isEmpty())
            more = muhu(QStringLiteral("ADHIKMAASNAME"), QStringLiteral("MUHUPRED"))
                       .replace(QStringLiteral("%1"), m_in.intercalaryMonthName);
        SetNormalStyle(m_text);
        insert(muhu(intercalary, QStringLiteral("MUHUPRED")) + (more.isEmpty() ? QString() : QLatin1Char(' ') + more) +
               Enters(2));
    }
}

void MuhuAnalysisWriter::AddElementHeading(const QString &code)
{
    SetSubHeadStyle(m_text);
    insert(m_names.Name(code) + Enters(1));
}

bool MuhuAnalysisWriter::IsReportedWhenAbsent(const QString &code)
{
    // These are the codes written even when fructElems has no entry for them.
    static const QStringList codes = {"T",   "N",  "D",  "D2", "L",    "L2", "M12",
                                      "TG",  "M",  "KP", "SP", "MDIR", "MN", "LAGNASHUDDHI"};
    return codes.contains(code, Qt::CaseSensitive);
}

bool MuhuAnalysisWriter::IsFaultWhenPresent(const QString &code)
{
    return code == QLatin1String("LAGNASHUDDHI");
}

// Entries read "code-score:", a negative score "code--5:". An entry starts
// at the beginning or after a ":", so "D" is not found inside "SD-10:".
bool MuhuAnalysisWriter::GetElementScore(const QString &fructElems, const QString &code, long *score)
{
    // An empty code would make the key "-", which would match any entry beginning with "-".
    if (code.isEmpty())
        return false;
    const QString key = code + QLatin1Char('-');
    // For example, in "T-5:SD-10:D--3:" the code D makes the key "D-". Splitting at ":" skips
    // "T-5" and "SD-10" and then reads "-3" from "D--3".
    for (const QString &entry : fructElems.split(QLatin1Char(':'))) {
        if (!entry.startsWith(key))
            continue;
        bool ok = false;
        const long long value = Num::toLong(entry.mid(key.size()), &ok);
        // An entry whose number cannot be read still counts as present, with a score of 0. A null
        // score pointer only tests for presence.
        if (score)
            *score = ok ? long(value) : 0;
        return true;
    }
    return false;
}

QString MuhuAnalysisWriter::GetElementTextHead(bool favourable, const QString &code, const QString &prediCode)
{
    // The nakshatra element N uses the prediction code as its head, under NAKGOOD or NAKBAD.
    if (code == QLatin1String("N"))
        return prediCode;
    if (hasOwnHead(code))
        return code;
    const HeadPair heads = headsOf(code);
    const char *head = favourable ? heads.favourable : heads.unfavourable;
    return head ? QString::fromLatin1(head) : QString();
}

QString MuhuAnalysisWriter::GetElementTextCategory(bool favourable, const QString &code)
{
    if (code == QLatin1String("N"))
        return favourable ? QStringLiteral("NAKGOOD") : QStringLiteral("NAKBAD");
    return QStringLiteral("MUHUPRED");
}

// "At this moment the purity is broken by Mars in house 8."; empty when
// nothing is named.
QString MuhuAnalysisWriter::PurityBreakText() const
{
    // Each break fills a fresh copy of the place pattern, with the body in "%1" and the house in
    // "%2". The copies are joined with commas into "%1" of the broken text.
    if (m_in.purityBreaks.isEmpty())
        return {};
    const QString place = muhu(QStringLiteral("LAGNASHUDDHIPLACE"), "MUHUPRED");
    QStringList placements;
    for (const MuhuAnalysisInput::PurityBreak &b : m_in.purityBreaks)
        placements << QString(place).replace(QStringLiteral("%1"), b.body).replace(QStringLiteral("%2"),
                                                                                  QString::number(b.house));
    QString text = muhu(QStringLiteral("LAGNASHUDDHIBROKEN"), "MUHUPRED");
    return text.replace(QStringLiteral("%1"), placements.join(QStringLiteral(", ")));
}

void MuhuAnalysisWriter::AddElementText(bool favourable, const QString &code, const QString &more)
{
    QString head = GetElementTextHead(favourable, code, m_in.prediCode);
    // A couple's Chandra bala is the Moon's strength for both partners.
    if (m_in.couple && code == QLatin1String("M12"))
        head = favourable ? QStringLiteral("MOONGOODBOTH") : QStringLiteral("MOONBADBOTH");
    const QString category = GetElementTextCategory(favourable, code);
    // Nothing is written when no head was found, as for a code that is in neither head table.
    if (head.isEmpty() || category.isEmpty())
        return;
    SetNormalStyle(m_text);
    insert(muhu(head, category) + (more.isEmpty() ? QString() : QLatin1Char(' ') + more) + Enters(2));
}

QString MuhuAnalysisWriter::general(const char *head, const char *category) const
{
    // Write checks textChart before any text is read, and both of these readers rely on that
    // check.
    return m_in.textChart
        ->GetHeadValue(TextTableKind::CNVT, QString::fromLatin1(head), QString::fromLatin1(category))
        .toString();
}

QString MuhuAnalysisWriter::muhu(const QString &head, const QString &category) const
{
    return m_in.textChart->GetHeadValue(TextTableKind::Muhu, head, category).toString();
}

// The control keeps one line break per CR LF pair.
void MuhuAnalysisWriter::insert(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->insertPlainText(t);
}
