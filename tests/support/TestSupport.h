#pragma once
#include "platform/Database.h"

#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// The build's program folder (the shipped databases live below it).
QString programDir();

// A fresh user folder for one test, set as the program's user folder while
// the object lives.
class UserDir {
public:
    UserDir();
    ~UserDir();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// A temporary SQLite file built from SQL text.
DatabasePtr makeDatabase(const QTemporaryDir &dir, const QString &name, const QString &sql);

} // namespace TestSupport
