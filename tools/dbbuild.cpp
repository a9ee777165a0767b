// Builds one SQLite database from text: dbbuild OUT.db FILE...
// A .sql file is executed as it stands; a .tsv file is loaded into the table
// named by the file (the part of the name after the first '-' and before
// ".tsv", so "20-City.tsv" fills City), its first line naming the columns.
// In a .tsv an empty field is NULL, and \t, \n and \\ are escapes.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool fail(const std::string &what, sqlite3 *db = nullptr)
{
    // Returns false so callers can write `return fail(...)` or `ok = fail(...)`.
    std::cerr << "dbbuild: " << what;
    if (db)
        std::cerr << ": " << sqlite3_errmsg(db);
    std::cerr << "\n";
    return false;
}

std::vector<std::string> splitTabs(const std::string &line)
{
    // Starts with one empty field, so "a\tb\t" gives three fields, the last empty and later bound
    // as NULL.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            out.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            out.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

std::string quoteId(const std::string &id)
{
    std::string q = "\"";
    for (char c : id) {
        // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

bool runSql(sqlite3 *db, const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    char *err = nullptr;
    // sqlite3_exec runs the file's statements in turn and stops at the first error.
    if (sqlite3_exec(db, ss.str().c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::cerr << "dbbuild: " << file.string() << ": " << (err ? err : "?") << "\n";
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool loadTsv(sqlite3 *db, const std::filesystem::path &file)
{
    std::string stem = file.stem().string();
    auto dash = stem.find('-');
    // stem() drops only the last extension: "20-City.tsv" gives "City", "a-b-c.tsv" gives "b-c",
    // and a name with no '-' is used whole.
    std::string table = dash == std::string::npos ? stem : stem.substr(dash + 1);
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // An empty file has no header and fails the build.
    if (!std::getline(in, line))
        return fail(file.string() + ": no header line");
    auto cols = splitTabs(line);
    std::string sql = "INSERT INTO " + quoteId(table) + " (";
    for (size_t i = 0; i < cols.size(); ++i)
        sql += (i ? "," : "") + quoteId(cols[i]);
    sql += ") VALUES (";
    for (size_t i = 0; i < cols.size(); ++i)
        sql += i ? ",?" : "?";
    sql += ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return fail(file.string() + ": " + sql, db);
    // Counts every physical line, the header as 1 and skipped blanks too, so messages point at the
    // file's own lines.
    int lineNo = 1;
    bool ok = true;
    while (ok && std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line == "\r")
            continue;
        auto vals = splitTabs(line);
        if (vals.size() != cols.size()) {
            ok = fail(file.string() + ":" + std::to_string(lineNo) + ": expected "
                      + std::to_string(cols.size()) + " fields, found " + std::to_string(vals.size()));
            break;
        }
        for (size_t i = 0; i < vals.size(); ++i) {
            // An empty field always becomes NULL; no empty string can be loaded.
            if (vals[i].empty())
                sqlite3_bind_null(st, int(i) + 1);
            else
                sqlite3_bind_text(st, int(i) + 1, vals[i].c_str(), int(vals[i].size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            ok = fail(file.string() + ":" + std::to_string(lineNo), db);
        // Reset and cleared bindings let the one prepared statement serve every row.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: dbbuild OUT.db [FILE.sql|FILE.tsv]...\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::path tmp = out;
    // The build goes to OUT.db.tmp and is renamed only on success, so a failed build leaves any
    // earlier OUT.db untouched.
    tmp += ".tmp";
    // A leftover from an earlier failed run is removed so the open starts from an empty file.
    std::filesystem::remove(tmp);
    sqlite3 *db = nullptr;
    if (sqlite3_open(tmp.string().c_str(), &db) != SQLITE_OK)
        return fail("cannot create " + tmp.string(), db) ? 0 : 1;
    // All files load inside one transaction, committed once at the end.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 2; ok && i < argc; ++i) {
        std::filesystem::path f = argv[i];
        // Every extension other than .tsv is run as SQL.
        ok = f.extension() == ".tsv" ? loadTsv(db, f) : runSql(db, f);
    }
    if (ok)
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || fail("commit", db);
    sqlite3_close(db);
    if (!ok) {
        std::filesystem::remove(tmp);
        return 1;
    }
    // The rename replaces an OUT.db already there.
    std::filesystem::rename(tmp, out);
    return 0;
}
