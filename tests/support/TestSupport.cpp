#include "support/TestSupport.h"

#include "platform/Folders.h"

#include <QSqlError>
#include <QSqlQuery>

namespace TestSupport {

QString programDir() { return Folders::programDir(); }

UserDir::UserDir() { Folders::setUserDir(m_dir.path()); }

UserDir::~UserDir() { Folders::setUserDir(QString()); }

DatabasePtr makeDatabase(const QTemporaryDir &dir, const QString &name, const QString &sql)
{
    auto db = Database::create(dir.filePath(name));
    for (const QString &stmt : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (stmt.trimmed().isEmpty())
            continue;
        db->exec(stmt);
    }
    return db;
}

} // namespace TestSupport
