/*
 * Reads SCORE rows one code at a time and caches each result, found or not, under the upper-case
 * code. BeginningBars is loaded whole on its first query. setDatabase and clear drop both caches,
 * so later lookups read afresh.
 */
#include "muhurtha/ScoreBook.h"

#include "platform/Numbers.h"

#include <QStringList>

ScoreBook::ScoreBook(DatabasePtr db) : m_db(std::move(db)) {}

void ScoreBook::setDatabase(DatabasePtr db)
{
    m_db = std::move(db);
    // Clearing after the switch keeps rows cached from the old database from being served.
    clear();
}

void ScoreBook::clear()
{
    m_rows.clear();
    m_bars.reset();
}

int ScoreBook::DoshaIndex(const QString &code)
{
    static const QStringList doshas = {
        QStringLiteral("LATTADOSHA"),   QStringLiteral("PAATDOSHA"),     QStringLiteral("KRANTISAMYA"),
        QStringLiteral("YUTIDOSHA"),    QStringLiteral("JAMITRADOSHA"),  QStringLiteral("UPAGRAHADOSHA"),
        QStringLiteral("TITHIDAGDHADOSHA"), QStringLiteral("VEDHANAK"), QStringLiteral("EKARGALADOSHA")};
    static_assert(DoshaKinds == 9);
    // The index is the code's place in this list, and indexOf is case-sensitive, so "vedhanak"
    // gives -1.
    return int(doshas.indexOf(code));
}

int ScoreBook::Presence(const QString &code) { return row(code).presence; }

bool ScoreBook::MaxEffect(const QString &code) { return row(code).maxEffect; }

const ScoreBook::Row &ScoreBook::row(const QString &code)
{
    // The upper-case key lets "vedhanak" and "VEDHANAK" share one entry, and the query matches
    // without case.
    const QString key = code.toUpper();
    auto it = m_rows.constFind(key);
    if (it != m_rows.constEnd())
        return *it;
    Row r;
    if (m_db) {
        RecordSet rs = RecordSet::select(m_db, QStringLiteral("SCORE"),
                                         QStringLiteral("element = ? COLLATE NOCASE"), {code},
                                         QStringLiteral("rowid"));
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            // A null reads as 0 / no: a row without points adds nothing.
            r.presence = int(Num::roundHalfEven(Num::variantToDouble(rs.field(QStringLiteral("Presence")))));
            r.maxEffect = Num::variantToDouble(rs.field(QStringLiteral("maxeffect"))) != 0;
        }
    }
    // A code with no row, or with no database, caches the zero Row too, so it is not queried again
    // until clear.
    return *m_rows.insert(key, r);
}

bool ScoreBook::BarsBeginning(const QString &code)
{
    if (!m_bars) {
        // The set is created before reading, so a missing table leaves it empty and it is not
        // looked up again.
        m_bars.emplace();
        const QString table = QStringLiteral("BeginningBars");
        if (m_db && m_db->hasTable(table)) {
            RecordSet rs = RecordSet::table(m_db, table);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                m_bars->insert(rs.field(QStringLiteral("element")).toString().toUpper());
        }
    }
    return m_bars->contains(code.toUpper());
}
