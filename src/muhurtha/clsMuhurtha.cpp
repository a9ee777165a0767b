/*
 * Builds the engine over a rules database and answers lookups in it. The default constructor opens
 * the shipped rules file and hands it to the other constructor, which also makes the working chart
 * and a score book over the same database. FindMuhuCode turns a name and category into a code, and
 * LoadMuhu then fills the muhurtha's fields from that code's row; BeginSearch calls them in that
 * order before each search. CurrentMuhurtha makes the one shared instance on its first call.
 */
#include "muhurtha/clsMuhurtha.h"

#include "calc/clsPlanets.h"
#include "muhurtha/BestSelection.h"
#include "muhurtha/RuleChecksPanchanga.h"
#include "muhurtha/WorkerPool.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "records/Globals.h"

namespace {

DatabasePtr openShippedRules()
{
    // A damaged page is told as damage of this file, not as the engine's words on a later read.
    return Database::openIntact(Folders::programFile(QStringLiteral("EPHE/COMMON/MUHU.DAT")), Database::Mode::ReadOnly,
                                QStringLiteral("Please re-install the program."));
}

// A text column; a null reads as empty text.
QString text(const RecordSet &rs, const char *column)
{
    return rs.field(QString::fromLatin1(column)).toString();
}

} // namespace

clsMuhurtha::clsMuhurtha() : clsMuhurtha(openShippedRules()) {}

// m_Scores is built from m_MuhuDB, so it relies on m_MuhuDB being declared before it in the class;
// the database is moved in first and only then read by the score book.
clsMuhurtha::clsMuhurtha(DatabasePtr rulesDB)
    : m_Planets(std::make_shared<clsPlanets>()), m_MuhuDB(std::move(rulesDB)), m_Scores(m_MuhuDB)
{
}

clsMuhurtha::~clsMuhurtha() = default;

QString clsMuhurtha::FindMuhuCode(const QString &name, const QString &category) const
{
    // Both names compare without case, and rows come in rowid order, so when several rows match,
    // the first stored one gives the code; no match gives an empty QString.
    RecordSet rs = RecordSet::select(m_MuhuDB, QStringLiteral("MUHU"),
                                     QStringLiteral("MName = ? COLLATE NOCASE AND Category = ? COLLATE NOCASE"),
                                     {name, category}, QStringLiteral("rowid"));
    if (rs.recordCount() == 0)
        return {};
    rs.moveFirst();
    return text(rs, "MCode");
}

void clsMuhurtha::LoadMuhu(const QString &code)
{
    RecordSet rs = RecordSet::select(m_MuhuDB, QStringLiteral("MUHU"), QStringLiteral("MCode = ? COLLATE NOCASE"),
                                     {code}, QStringLiteral("rowid"));
    if (rs.recordCount() == 0)
        return; // keep the muhurtha held before
    rs.moveFirst();
    // The code is set only after a row is found, so a failed lookup leaves the earlier muhurtha's
    // code and fields together rather than mixing the two.
    setMuhuCode(code);
    setMuhuName(text(rs, "mname"));
    setMuhuCategory(text(rs, "Category"));
    // The val column becomes the element list that PrepareElements splits at commas.
    setValList(text(rs, "val"));
    setMuhuElements(text(rs, "Elements"));
}

int clsMuhurtha::PresenceScore(const QString &code) { return m_Scores.Presence(code); }

bool clsMuhurtha::IsMaxEffect(const QString &code) { return m_Scores.MaxEffect(code); }

void clsMuhurtha::FillMuhuList(QStringList &list) const
{
    list.clear();
    RecordSet rs = RecordSet::table(m_MuhuDB, QStringLiteral("MUHU"));
    // Rows come in table order; a null column adds as empty text, so a row without a category
    // still gives an entry, " ---> name".
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        list << text(rs, "Category") + QStringLiteral(" ---> ") + text(rs, "mname");
}

int clsMuhurtha::LagnaStartDeg(double longitude) const { return ::LagnaStartDeg(longitude); }

QString clsMuhurtha::GetMuhuName(const QString &code)
{
    return m_Planets->GetTextBetween(QStringLiteral("CNVT"), code, QStringLiteral("Muhurtha")).toString();
}

QString clsMuhurtha::GetMuhuPrediCode(const QString &name) const
{
    RecordSet rs = RecordSet::select(m_MuhuDB, QStringLiteral("MuhuConvert"),
                                     QStringLiteral("Muhuname = ? COLLATE NOCASE"), {name}, QStringLiteral("rowid"));
    if (rs.recordCount() == 0)
        return {};
    rs.moveFirst();
    return text(rs, "MuhuPredcode");
}

bool clsMuhurtha::GetHariShayan(int tithi, int vikramiMonth) const
{
    return MuhuRules::GetHariShayan(tithi, vikramiMonth);
}

bool clsMuhurtha::GetKharMaas(int sunSign) const { return MuhuRules::GetKharMaas(sunSign); }

clsMuhurtha &CurrentMuhurtha()
{
    // If opening the rules file throws in the constructor, the assignment never happens and the
    // global stays empty, so a later call tries again.
    if (!Globals::CurrentMuhurtha)
        Globals::CurrentMuhurtha = std::make_shared<clsMuhurtha>();
    return *Globals::CurrentMuhurtha;
}
