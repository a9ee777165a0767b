/*
 * Maps the twelve table kinds to table names and reads the first Val matching a Head, and the
 * Category when asked, with bound parameters. A per-kind Query decides whether a failing database
 * is swallowed, whether a null becomes empty text, and how the not-found message ends. Each
 * missing key is reported once through a process-wide set until forgetReportedMissing clears it.
 * invalidDataFile shows a critical message, then runs the installed ending or exits.
 */
#include "calc/TextLookup.h"

#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "records/StringTable.h"

#include <QSet>

#include <array>
#include <cstdlib>

namespace TextLookup {
namespace {

// The names follow TextTableKind's order, so kind k sits at index k-1: CNVT (1) at 0, Transits
// (12) at 11.
const std::array<QString, 12> &tableNames()
{
    static const std::array<QString, 12> names = {
        QStringLiteral("CNVT"),      QStringLiteral("YOGAS"),    QStringLiteral("VPHALA"),
        QStringLiteral("MarMatch"),  QStringLiteral("ASP"),      QStringLiteral("FORTUNE"),
        QStringLiteral("YOGNAME"),   QStringLiteral("Nakshatra"), QStringLiteral("Bhava"),
        QStringLiteral("Muhu"),      QStringLiteral("Daily"),    QStringLiteral("Transits")};
    return names;
}

// How the "Item Not Found" text ends after the head's closing quote.
enum class Ending { Category, EmptyPair, OpenQuote, None };

struct Query {
    QString table;       // one of tableNames()
    bool byCategory;     // adds Category = ? to the match
    Ending ending;
    bool quietFailures;  // a failing database gives empty text, no error
    bool asText;         // the result is text: a null Val becomes ""
};

QSet<QString> &reported()
{
    static QSet<QString> keys;
    return keys;
}

// With Ending::Category, head "Sun" and category "Gen", this gives LoadResString(2) + " 'Sun' in
// 'Gen'", with the two spaces after "in" kept.
QString missingText(const QString &head, const QString &category, Ending ending)
{
    QString text = LoadResString(2) + QStringLiteral(" '") + head + QLatin1Char('\'');
    switch (ending) {
    case Ending::Category:
        return text + QStringLiteral(" in  '") + category + QLatin1Char('\'');
    case Ending::EmptyPair:
        return text + QStringLiteral(" in  ''");
    case Ending::OpenQuote:
        return text + QStringLiteral(" in  '");
    case Ending::None:
        break;
    }
    return text;
}

// A missing row is worth telling once; a name asked at every sample of a
// search would otherwise stop the search with the same box again and again.
void reportMissing(const DatabasePtr &db, const Query &q, const QString &head,
                   const QString &category)
{
    // The key holds the database path, so the same head in another database is reported again.
    // Lowercasing makes "Sun" and "SUN" one key, and "*" stands for any category in a lookup
    // without one.
    const QString key = db->path() + QLatin1Char('|') + q.table + QLatin1Char('|') + head.toLower()
                        + QLatin1Char('|') + (q.byCategory ? category.toLower() : QStringLiteral("*"));
    if (reported().contains(key))
        return;
    reported().insert(key);
    Messages::show(missingText(head, category, q.ending), QStringLiteral("Velantor"));
}

// The first matching row's Val; `found` tells a missing row from a null Val.
QVariant firstVal(const DatabasePtr &db, const Query &q, const QString &head,
                  const QString &category, bool *found)
{
    if (!db)
        throw DatabaseError(QStringLiteral("No text database is open."));
    // The table name is spliced into the SQL text, but it only ever comes from tableNames() or
    // knownTable(); head and category go in as bound values.
    QString sql = QStringLiteral("SELECT Val FROM ") + Database::quoteId(q.table)
                  + QStringLiteral(" WHERE Head = ?");
    if (q.byCategory)
        sql += QStringLiteral(" AND Category = ?");
    // Duplicate rows are allowed: the one with the lowest rowid answers.
    sql += QStringLiteral(" ORDER BY rowid LIMIT 1");
    QVariantList values{head};
    if (q.byCategory)
        values << category;
    RowReader query(*db, sql, values);
    *found = query.next();
    return *found ? query.value(0) : QVariant();
}

QVariant run(const DatabasePtr &db, const Query &q, const QVariant &head, const QString &category)
{
    const QString h = headText(head);
    bool found = false;
    QVariant val;
    // A quiet query turns a DatabaseError into empty text. A missing row is still reported below,
    // because a query that completes is not a failure.
    if (q.quietFailures) {
        try {
            val = firstVal(db, q, h, category, &found);
        } catch (const DatabaseError &) {
            return QString(QLatin1String(""));
        }
    } else {
        val = firstVal(db, q, h, category, &found);
    }
    if (!found)
        reportMissing(db, q, h, category);
    // A missing row and a null Val give the same result: "" for text queries, a null QVariant
    // otherwise.
    if (!found || val.isNull())
        return q.asText ? QVariant(QString(QLatin1String(""))) : QVariant();
    return q.asText ? QVariant(val.toString()) : val;
}

// kind must lie between 1 and 12 for the index. GetHeadValue sends CNVT, MarMatch and Transits
// elsewhere, so only the other nine reach this switch.
Query readerOf(int kind)
{
    const QString &t = tableNames()[size_t(kind - 1)];
    switch (kind) {
    case TextTableKind::YOGAS:
        return {t, false, Ending::OpenQuote, false, false};
    case TextTableKind::VPHALA:
    case TextTableKind::YOGNAME:
        return {t, false, Ending::None, false, false};
    case TextTableKind::ASP:
        return {t, false, Ending::EmptyPair, false, false};
    case TextTableKind::Muhu:
        return {t, true, Ending::Category, false, true};
    case TextTableKind::Daily:
        return {t, true, Ending::Category, true, true};
    default: // FORTUNE, Nakshatra, Bhava: head and category
        return {t, true, Ending::Category, false, false};
    }
}

} // namespace

QString tableOfKind(int kind)
{
    if (kind < TextTableKind::CNVT || kind > TextTableKind::Transits)
        return {};
    return tableNames()[size_t(kind - 1)];
}

// A linear search without case, so "cnvt" gives "CNVT"; any other name gives "", which
// GetTextBetween rejects.
QString knownTable(const QString &name)
{
    for (const QString &t : tableNames()) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return {};
}

QString headText(const QVariant &head)
{
    if (head.isNull())
        return {};
    // Bool and the integer types are checked before toString, so true reads "True" and 5 reads
    // "5", both matching how heads are stored as text.
    switch (head.typeId()) {
    case QMetaType::Bool:
        return head.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(head.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Num::plain(head.toDouble());
    default:
        return head.toString();
    }
}

QVariant GetTextBetween(const DatabasePtr &db, const QString &table, const QVariant &head,
                        const QString &category)
{
    const QString t = knownTable(table);
    if (t.isEmpty())
        throw DatabaseError(QStringLiteral("No such table in the text database: ") + table);
    // An empty category drops the Category condition, yet the message keeps the Category ending,
    // reading "in  ''".
    return run(db, Query{t, !category.isEmpty(), Ending::Category, false, false}, head, category);
}

QVariant GetHeadValue(const DatabasePtr &db, int kind, const QVariant &head, const QString &category)
{
    if (kind < TextTableKind::CNVT || kind > TextTableKind::Transits)
        return {};
    if (kind == TextTableKind::CNVT)
        return GetTextBetween(db, tableOfKind(kind), head, category);
    // MarMatch and Transits always search without a category, whatever category is passed.
    if (kind == TextTableKind::MarMatch || kind == TextTableKind::Transits)
        return GetTextBetween(db, tableOfKind(kind), head, QString());
    return run(db, readerOf(kind), head, category);
}

QString GetGenText(const DatabasePtr &db, const QString &key)
{
    return GetTextBetween(db, QStringLiteral("cnvt"), key, QStringLiteral("Gen")).toString();
}

void forgetReportedMissing() { reported().clear(); }

namespace {

std::function<void()> &programEnd()
{
    static std::function<void()> end;
    return end;
}

} // namespace

// If an installed ending returns, this function returns to its caller; only the default ends the
// process.
void invalidDataFile()
{
    Messages::show(QStringLiteral("Invalid Data File. Please Re-install. Program will Terminate"),
                   QStringLiteral("Invalid Data File"), Messages::Buttons::Ok, Messages::Icon::Critical);
    if (programEnd())
        programEnd()();
    else
        std::exit(EXIT_FAILURE);
}

void setProgramEnd(std::function<void()> end) { programEnd() = std::move(end); }

} // namespace TextLookup
