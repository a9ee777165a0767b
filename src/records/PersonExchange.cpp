#include "records/PersonExchange.h"

#include "platform/Progress.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QSqlError>
#include <QFileInfo>
#include <QTemporaryFile>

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
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Database::quoteId(kTable), quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// Inserts every row with one prepared statement.
void insertAll(Database &db, const Rows &rows, Progress &progress, int from, int to)
{
    const QString sql = insertSql();
    QSqlQuery insert(db.handle());
    if (!insert.prepare(sql))
        throw DatabaseError(QStringLiteral("%1: %2").arg(sql, insert.lastError().text()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows[r];
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row[i]);
        if (!insert.exec())
            throw DatabaseError(QStringLiteral("%1: %2").arg(sql, insert.lastError().text()));
        if ((r + 1) % YieldEvery == 0)
            report(progress, from, to, r + 1, rows.size());
    }
}

} // namespace

const QStringList &Columns()
{
    static const QStringList columns = {
        QStringLiteral("Name"),    QStringLiteral("Sex"),     QStringLiteral("Day"),    QStringLiteral("Month"),
        QStringLiteral("Year"),    QStringLiteral("Hour"),    QStringLiteral("Minutes"), QStringLiteral("seconds"),
        QStringLiteral("AMPM"),    QStringLiteral("Country"), QStringLiteral("LatDeg"), QStringLiteral("LatMT"),
        QStringLiteral("TextNS"),  QStringLiteral("LongDeg"), QStringLiteral("LongMT"), QStringLiteral("TextEW"),
        QStringLiteral("City"),    QStringLiteral("GMTDIFF")};
    return columns;
}

Rows ReadPersons(Database &file, Progress &progress, int from, int to)
{
    if (!file.hasTable(kTable))
        throw DatabaseError(QStringLiteral("The file holds no table named %1.").arg(kTable));
    // The count only scales the progress bar; a file that fails here fails the read as well.
    const qsizetype total =
        file.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::quoteId(kTable))).toLongLong();
    // SQLite reads a quoted name that names no column as a text, so a
    // missing column would arrive as its own name in every row.
    const QStringList present = file.columns(kTable);
    QStringList quoted;
    for (const QString &c : Columns()) {
        if (!present.contains(c, Qt::CaseInsensitive))
            throw DatabaseError(QStringLiteral("The table %1 has no column %2.").arg(kTable, c));
        quoted << Database::quoteId(c);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), Database::quoteId(kTable));
    // A table in the order its rows were stored; a view as it orders itself.
    const QString type = file.scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
                                     {kTable})
                             .toString();
    if (type == QLatin1String("table"))
        sql += QStringLiteral(" ORDER BY rowid");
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

int MergeFile(const QString &path, Database &records, Progress &progress)
{
    Rows rows;
    {
        // Only the chosen file is opened, only for reading, and closed before
        // the records are written.
        DatabasePtr file = Database::open(path, Database::Mode::ReadOnly);
        rows = ReadPersons(*file, progress, 0, 50);
    }
    AppendPersons(records, rows, progress, 50, 100);
    return int(rows.size());
}

void WriteFile(const QString &templatePath, const QString &target, const Rows &rows)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("The template %1 cannot be read: %2").arg(templatePath, source.errorString()));
    const QByteArray templateBytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw DatabaseError(QStringLiteral("The template %1 cannot be read: %2").arg(templatePath, source.errorString()));

    const QFileInfo info(target);
    SafeFile::removeStaleTemps(target);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw DatabaseError(QStringLiteral("%1 cannot be written: %2").arg(target, temp.errorString()));
    QString why;
    if (!SafeFile::writeAll(temp, templateBytes, &why))
        throw DatabaseError(QStringLiteral("%1 cannot be written: %2").arg(target, why));
    temp.close();
    {
        DatabasePtr file = Database::open(temp.fileName());
        NullProgress quiet;
        AppendPersons(*file, rows, quiet);
    }
    // The user's file, readable as any file the user saves.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    if (!SafeFile::renameOver(temp.fileName(), target, &why))
        throw DatabaseError(QStringLiteral("%1 cannot be written: %2").arg(target, why));
    temp.setAutoRemove(false);
}

} // namespace PersonExchange
