/*
 * Opens a transaction with BEGIN and ends it with COMMIT, or with ROLLBACK from the destructor.
 */
#include "platform/Transaction.h"

#include "platform/DatabaseError.h"
#include "platform/DatabaseFile.h"

Transaction::Transaction(Database &db) : m_db(db) { m_db.exec(QStringLiteral("BEGIN")); }

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.exec(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // A failed statement may already have ended the transaction.
    }
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    // This is cleared only after COMMIT returns, so a COMMIT that throws leaves the rollback to
    // the destructor.
    m_open = false;
}
