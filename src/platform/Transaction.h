#pragma once

class Database;

// A transaction on one database that is rolled back unless committed, so a
// change of many rows is stored whole or not at all.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Raises DatabaseError when the changes cannot be stored; they are then undone.
    void commit();

private:
    Database &m_db;
    bool m_open = true;
};
