/*
 * Wraps a prepared query and steps it through Statements::step, which is given the SQL and file
 * for its errors.
 */
#include "platform/RowReader.h"

#include "platform/DatabaseFile.h"
#include "platform/Statements.h"

using Statements::prepared;
using Statements::step;

RowReader::RowReader(const Database &db, const QString &sql, const QVariantList &values)
    : m_query(prepared(db.handle(), sql, values)), m_sql(sql), m_file(db.path())
{
}

bool RowReader::next() { return step(m_query, m_sql, m_file); }
