#pragma once
// An exchange file from outside, made ready to be read as data only. Its
// size and the size of its schema are bounded before the engine parses any
// of it; it is read from a private copy, with its write-ahead log folded in,
// so that nothing in the user's folder is made or changed; and the engine
// reads the copy with no view, trigger or function of the file's own and a
// bound on its work.
#include "platform/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class ExchangeSource {
public:
    // An exchange file of the most persons is a few tens of megabytes; its
    // schema is one table of a few hundred bytes.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qint64 MaxSchemaEntries = 1000;
    static constexpr qint64 MaxSchemaBytes = 256 * 1024;
    // No one definition, and no one value, is longer than this.
    static constexpr qint64 MaxEntryBytes = 64 * 1024;

    // Raises DatabaseError naming the file and why it is refused.
    explicit ExchangeSource(const QString &path);
    ~ExchangeSource();
    ExchangeSource(const ExchangeSource &) = delete;
    ExchangeSource &operator=(const ExchangeSource &) = delete;

    Database &database() { return *m_db; }
    // True once the bound on the work has stopped a read.
    bool stopped() const;
    // An error met on the copy, told of the user's file.
    DatabaseError named(const DatabaseError &error) const;
    // A schema the engine called damaged because a table of it is wider
    // than the engine reads, told as that: the table, its width and the
    // limit. Any other error as it came.
    DatabaseError explained(const DatabaseError &error) const;

    class Guard;

private:
    void refuseByShape(const QString &copy);
    void foldLog(const QString &copy);

    QString m_path;
    QTemporaryDir m_dir;
    QString m_copy;
    DatabasePtr m_db;
    std::unique_ptr<Guard> m_guard;
};
