#pragma once
// Lookups in a report language's text database: a row is found by table,
// Head and Category (both matched without case, first row by rowid) and
// answers with its Val. The chart calculator's text operations and anyone
// holding the text database use these.
#include "calc/TextTableKind.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace TextLookup {

QString tableOfKind(int kind); // "" outside 1 to 12

// The table's own spelling when `name` is one of the twelve (without case),
// "" otherwise. Only these names ever reach SQL.
QString knownTable(const QString &name);

// A head as the text it is matched by: numbers in plain decimal ("5", "2.5"),
// yes/no as "True"/"False", text as it stands, null as "".
QString headText(const QVariant &head);

// The generic lookup. An empty category matches the head in any category.
// A missing row reports "Item Not Found ..." (once per key) and gives a null
// value; a null Val gives a null value quietly. No database, an unknown
// table or a failing query raise DatabaseError.
QVariant GetTextBetween(const DatabasePtr &db, const QString &table, const QVariant &head,
                        const QString &category);

// The lookup in the table of `kind`; any other kind gives null without a query.
QVariant GetHeadValue(const DatabasePtr &db, int kind, const QVariant &head, const QString &category);

// The general word `key` (table CNVT, category "Gen") as text.
QString GetGenText(const DatabasePtr &db, const QString &key);

// Forgets which missing keys were already reported, so the next miss of each
// is reported again (a new text database, a test).
void forgetReportedMissing();

// The language's data file lacks the standard planet abbreviations: says so
// ("Invalid Data File") and, once the user has closed the message, ends the
// program through the installed ending (by default the process exits).
void invalidDataFile();
// Replaces the ending (tests record it); an empty function restores the default.
void setProgramEnd(std::function<void()> end);

} // namespace TextLookup
