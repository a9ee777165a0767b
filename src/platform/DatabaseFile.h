#pragma once
// The open database file of the layer's own files; callers include
// platform/Database.h, which brings the whole layer.
#include "platform/RowIdentity.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;

// One open SQLite file under its own connection name; closed when dropped.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file; a missing file raises DatabaseError.
    // `beforeFirstRead`, when given, runs on the open connection before the
    // engine reads anything of the file (to set its limits).
    static std::shared_ptr<Database> open(const QString &path, Mode mode = Mode::ReadWrite,
                                          const std::function<void(Database &)> &beforeFirstRead = {});
    // Opens a data file of the program's own, as open does, and reads every
    // page of it (requireIntact): a file damaged anywhere, its first page
    // too, raises DatabaseError with cause Damaged in the user's words,
    // naming the file, with `advice` after them, never the engine's words.
    static std::shared_ptr<Database> openIntact(const QString &path, Mode mode, const QString &advice);
    // Opens or creates a file (exchange files, tests).
    static std::shared_ptr<Database> create(const QString &path);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    bool readOnly() const { return m_mode == Mode::ReadOnly; }
    QSqlDatabase handle() const;
    // The engine's own handle of the connection (for its counts and limits).
    sqlite3 *engine() const;

    // Runs a statement with bound values; raises DatabaseError on failure.
    void exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or a null variant when there is no
    // row. A read that fails raises DatabaseError.
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Reads every page of the file (SQLite's quick_check): a file with pages
    // overwritten or cut short, which opens and lists its tables as any
    // other, raises DatabaseError with cause Damaged in the user's words,
    // naming the file, with `advice` on a line of its own after them. A
    // failure of another cause (another program's lock, the disk) is
    // raised as it came.
    void requireIntact(const QString &advice = QString());

    bool hasTable(const QString &name) const;  // table or view, without case

    // What names one row of a table (platform/RowIdentity.h).
    using RowIdentity = ::RowIdentity;
    // Read once per table while the schema stays as it is.
    RowIdentity rowIdentity(const QString &table) const;
    // The key's expressions (rowIdentity().key).
    QStringList rowKey(const QString &table) const;
    // The order the rows of `table` were stored in, for ORDER BY: by the
    // engine's row number, or by the key that a table WITHOUT ROWID keeps
    // its rows in, else by the key that names each row; empty for a view
    // and for a table whose rows no key names.
    QString storedOrder(const QString &table) const;
    // Why rows cannot be added to and changed in `table` by a program that
    // writes only the columns `filled`: no row can be named, or a column
    // needs a value of every new row (a key of a table WITHOUT ROWID, a
    // column NOT NULL without a default) and is not among them. Empty when
    // they can.
    QString changeProblem(const QString &table, const QStringList &filled) const;
    QStringList columns(const QString &table) const; // as declared

    // Quotes an identifier for SQL ("Person" -> "\"Person\"").
    static QString quoteId(const QString &name);
    // Escapes % and _ (and the escape itself) for LIKE ... ESCAPE '\'.
    static QString escapeLike(const QString &text);

private:
    Database(QString path, Mode mode, QString connection);
    // The schema's version now; the identities read before are dropped when it moved.
    void followSchema() const;
    QString m_path;
    Mode m_mode;
    QString m_connection;
    mutable std::unique_ptr<QSqlQuery> m_schemaVersion;
    mutable qint64 m_identitiesOf = -1;
    mutable QHash<QString, RowIdentity> m_identities;
};

using DatabasePtr = std::shared_ptr<Database>;
