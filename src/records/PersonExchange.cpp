#include "records/PersonExchange.h"

#include "platform/PartFile.h"
#include "platform/Progress.h"
#include "platform/SafeFile.h"
#include "records/ExchangeSource.h"
#include "records/PersonChecks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QFileInfo>

#include <cstring>
#include <sqlite3.h>

namespace PersonExchange {

namespace {

const QString kTable = QStringLiteral("Person");

// Repaint about this often; every row would cost more than the copy itself.
constexpr int YieldEvery = 2000;

void report(Progress &progress, int from, int to, qsizetype done, qsizetype total)
{
    progress.setValue(total > 0 ? from + int((to - from) * done / total) : to);
    progress.yield();
}

QString insertSql()
{
    QStringList quoted, marks;
    for (const QString &c : Columns()) {
        quoted << Database::quoteId(c);
        marks << QStringLiteral("?");
    }
    // The statement's own conflict clause: a table's ON CONFLICT IGNORE or
    // REPLACE would skip a person, or delete a stored one, without a word.
    return QStringLiteral("INSERT OR ABORT INTO %1 (%2) VALUES (%3)")
        .arg(Database::quoteId(kTable), quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// Inserts every row with one prepared statement. Each row is stored as one
// new row, as the engine counts it, or the whole is refused and told.
void insertAll(Database &db, const Rows &rows, Progress &progress, int from, int to)
{
    const QString sql = insertSql();
    QSqlQuery insert(db.handle());
    if (!insert.prepare(sql))
        throw DatabaseError::ofQuery(insert, db.path(), sql);
    sqlite3 *engine = db.engine();
    const QString file = QDir::toNativeSeparators(db.path());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows[r];
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row[i]);
        const sqlite3_int64 before = engine ? sqlite3_total_changes64(engine) : 0;
        if (!insert.exec()) {
            const DatabaseError e = DatabaseError::ofQuery(insert, db.path(), sql);
            if (e.engineCode() == SQLITE_CONSTRAINT_UNIQUE || e.engineCode() == SQLITE_CONSTRAINT_PRIMARYKEY)
                throw DatabaseError(DatabaseError::Cause::Other,
                                    QStringLiteral("The table %1 in %2 already holds a person like \"%3\" (the same "
                                                   "name or key), and holds only one: no person was stored.\n\n%4")
                                        .arg(kTable, file, row.value(0).toString(), e.text()));
            throw DatabaseError::ofAdd(e, db, kTable);
        }
        if (engine && (sqlite3_changes64(engine) != 1 || sqlite3_total_changes64(engine) - before != 1))
            throw DatabaseError(DatabaseError::Cause::Other,
                                QStringLiteral("The table %1 in %2 did not store the person \"%3\" as one new row: "
                                               "one of its rules left it out or changed other rows. No person was "
                                               "stored.")
                                    .arg(kTable, file, row.value(0).toString()));
        if ((r + 1) % YieldEvery == 0)
            report(progress, from, to, r + 1, rows.size());
    }
}

// A file from outside holds no more text than this.
constexpr qsizetype MaxTextChars = 16 * 1024 * 1024;

// Refuses a file whose Person is not a plain table of the carried columns,
// or that holds a trigger.
void requireDataTable(Database &file)
{
    if (file.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'")).toLongLong() > 0)
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The file holds triggers (commands that run by themselves); "
                                           "an exchange file holds only data."));
    RowReader entry(file, QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
                    {kTable});
    if (!entry.next())
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The file holds no table named %1.").arg(kTable));
    const QString type = entry.value(0).toString();
    const QString sql = entry.value(1).toString();
    // The engine makes of an entry what its statement says, whatever the type column claims.
    static const QRegularExpression plainTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression virtualTable(QStringLiteral("^\\s*CREATE\\s+VIRTUAL\\s+TABLE\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (type == QLatin1String("view") || sql.trimmed().startsWith(QStringLiteral("CREATE VIEW"), Qt::CaseInsensitive))
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("In this file %1 is a view (a stored query), not a table of persons.")
                                .arg(kTable));
    if (virtualTable.match(sql).hasMatch())
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("In this file %1 is a virtual table (made by a program module), not a table of persons.")
                .arg(kTable));
    if (type != QLatin1String("table") || !plainTable.match(sql).hasMatch())
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("In this file %1 is not a table of persons.").arg(kTable));

    QStringList present;
    RowReader columns(file, QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?)"), {kTable});
    while (columns.next()) {
        // A generated column computes its value at every read.
        if (columns.value(1).toInt() != 0)
            throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The table %1 has a computed column %2; an exchange file holds only data.")
                                    .arg(kTable, columns.value(0).toString()));
        present << columns.value(0).toString();
    }
    for (const QString &c : Columns())
        if (!present.contains(c, Qt::CaseInsensitive))
            throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The table %1 has no column %2.").arg(kTable, c));
}

qsizetype textChars(const QVariantList &row)
{
    qsizetype n = 0;
    for (const QVariant &v : row)
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            n += v.typeId() == QMetaType::QString ? v.toString().size() : v.toByteArray().size();
    return n;
}

// The order the rows were stored in: a table with rowids by them; a table
// WITHOUT ROWID keeps its rows in the order of its key. Told by the schema.
QString storedOrder(Database &file)
{
    const QString order = file.storedOrder(kTable);
    return order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order;
}

Rows readChecked(Database &file, Progress &progress, int from, int to)
{
    requireDataTable(file);
    const QString table = Database::quoteId(kTable);
    const qsizetype total =
        file.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(table).arg(MaxRows + 1))
            .toLongLong();
    if (total > MaxRows)
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The file holds more than %1 persons, more than an exchange file may hold.")
                                .arg(MaxRows));
    QStringList quoted;
    for (const QString &c : Columns())
        quoted << Database::quoteId(c);
    RowReader reader(file, QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), table)
                               + storedOrder(file));
    Rows rows;
    rows.reserve(total);
    const int n = int(Columns().size());
    qsizetype chars = 0;
    while (reader.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << reader.value(i);
        // A person stored without a place by an older save is merged, as
        // before; the search refuses its place when it is chosen.
        if (const auto problem = PersonChecks::CheckRow(row, PersonChecks::NoPlace::Kept))
            throw DatabaseError(DatabaseError::Cause::Other, PersonChecks::RowMessage(rows.size() + 1, row, *problem));
        PersonChecks::StoredForm(row);
        chars += textChars(row);
        if (rows.size() >= MaxRows || chars > MaxTextChars)
            throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The file holds more persons than an exchange file may hold."));
        rows << row;
        if (rows.size() % YieldEvery == 0)
            report(progress, from, to, rows.size(), qMax(total, rows.size()));
    }
    progress.setValue(to);
    return rows;
}

} // namespace

const QStringList &Columns() { return PersonChecks::Columns(); }

Rows ReadPersons(Database &file, Progress &progress, int from, int to)
{
    if (!file.hasTable(kTable))
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The file holds no table named %1.").arg(kTable));
    // The count only scales the progress bar; a file that fails here fails the read as well.
    const qsizetype total =
        file.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::quoteId(kTable))).toLongLong();
    // SQLite reads a quoted name that names no column as a text, so a
    // missing column would arrive as its own name in every row.
    const QStringList present = file.columns(kTable);
    QStringList quoted;
    for (const QString &c : Columns()) {
        if (!present.contains(c, Qt::CaseInsensitive))
            throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The table %1 has no column %2.").arg(kTable, c));
        quoted << Database::quoteId(c);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), Database::quoteId(kTable));
    // A table in the order its rows were stored; a view as it orders itself.
    const QString type = file.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
                                     {kTable})
                             .toString();
    if (type == QLatin1String("table"))
        sql += storedOrder(file);
    RowReader reader(file, sql);
    Rows rows;
    rows.reserve(total);
    const int n = int(Columns().size());
    while (reader.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << reader.value(i);
        rows << row;
        if (rows.size() % YieldEvery == 0)
            report(progress, from, to, rows.size(), qMax(total, rows.size()));
    }
    progress.setValue(to);
    return rows;
}

void AppendPersons(Database &records, const Rows &rows, Progress &progress, int from, int to)
{
    if (rows.isEmpty())
        return;
    Transaction transaction(records);
    insertAll(records, rows, progress, from, to);
    transaction.commit();
    progress.setValue(to);
}

namespace {

// What the engine refused while reading a chosen file, told with the file's
// name; the program's own texts pass as they are.
DatabaseError readFailure(const DatabaseError &e, const QString &path)
{
    if (e.cause() != DatabaseError::Cause::Other || e.engineText().isEmpty())
        return e;
    const QString file = QDir::toNativeSeparators(path);
    if ((e.engineCode() & 0xff) == SQLITE_TOOBIG)
        return DatabaseError(DatabaseError::Cause::Damaged,
                             QStringLiteral("The file %1 holds a value larger than a person file holds (at most "
                                            "%2 KB in one field). It is not a person file and was not read.")
                                 .arg(file)
                                 .arg(ExchangeSource::MaxEntryBytes / 1024));
    return DatabaseError(DatabaseError::Cause::Damaged,
                         QStringLiteral("The file %1 cannot be read as a person file: %2.").arg(file, e.engineText()));
}

} // namespace

Rows ReadFile(const QString &path, Progress &progress, int from, int to)
{
    // The chosen file is bounded and read from a private copy, which is
    // gone before anything is stored.
    ExchangeSource file(path);
    try {
        return readChecked(file.database(), progress, from, to);
    } catch (const DatabaseError &e) {
        if (file.stopped())
            throw DatabaseError(DatabaseError::Cause::Damaged,
                                QStringLiteral("The file %1 takes too long to read; it is not a person file.")
                                    .arg(QDir::toNativeSeparators(path)));
        throw file.named(readFailure(file.explained(e), path));
    }
}

int MergeFile(const QString &path, Database &records, Progress &progress)
{
    const Rows rows = ReadFile(path, progress, 0, 50);
    AppendPersons(records, rows, progress, 50, 100);
    return int(rows.size());
}

namespace {

DatabaseError cannotWrite(const QString &target, const FileError &why)
{
    return DatabaseError(DatabaseError::causeOfErrno(why.code), SafeFile::writeFailureText(target, why), why.code);
}

} // namespace

void WriteFile(const QString &templatePath, const QString &target, const Rows &rows)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The template %1 cannot be read: %2").arg(templatePath, source.errorString()));
    const QByteArray templateBytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw DatabaseError(DatabaseError::Cause::Other, QStringLiteral("The template %1 cannot be read: %2").arg(templatePath, source.errorString()));

    PartFile part(target);
    FileError why;
    if (!part.open(&why) || !part.write(templateBytes, &why))
        throw cannotWrite(target, why);
    part.device().close();
    try {
        DatabasePtr file = Database::open(part.fileName());
        NullProgress quiet;
        AppendPersons(*file, rows, quiet);
    } catch (const DatabaseError &e) {
        // Told of the file the user chose, not of its part beside it, by
        // the cause the engine gave.
        if (e.systemErrno() != 0)
            throw DatabaseError(e.cause(), SafeFile::writeFailureText(target, FileError::fromErrno(e.systemErrno())),
                                e.systemErrno());
        const QString words = DatabaseError::userWords(e.cause(), target);
        throw DatabaseError(e.cause(),
                            words.isEmpty() ? SafeFile::writeFailureText(target, FileError::saying(e.engineText())) : words);
    }
    if (!part.commit(&why))
        throw cannotWrite(target, why);
}

} // namespace PersonExchange
