/*
 * Checks, without opening the file through SQLite, whether it looks like a whole SQLite database
 * whose schema is small enough to load. inspect reads the 100-byte header, checks its magic text,
 * the page size and the page count against the file's size, and only then hands the file to
 * Walker. Walker visits the schema tree from page 1, adding up its entries and their payload sizes
 * in the caller's Shape. The first problem found becomes the verdict; Fine means every page of the
 * tree was read and every limit held.
 */
#include "platform/SqliteFile.h"

#include <QByteArray>
#include <QFile>
#include <QSet>

#include <vector>

namespace SqliteFile {

namespace {

constexpr int HeaderBytes = 100;
// A schema tree deeper or wider than this is no schema of a small file.
constexpr int MaxPagesWalked = 4096;

// Reads `n` bytes at `at` as an unsigned big-endian number; e.g. bytes 0x10 0x00 give 4096. The
// caller must keep at + n inside `b`.
quint32 be(const QByteArray &b, int at, int n)
{
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// An SQLite variable-length integer at `at`; false when it runs past `end`.
bool varint(const QByteArray &b, int at, int end, qint64 *value)
{
    quint64 v = 0;
    // Up to eight bytes give seven bits each while their top bit is set; a ninth byte gives all
    // eight bits. Example: 0x81 0x00 gives 1, then (1 << 7) | 0 = 128.
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return false;
        const quint8 c = quint8(b[at + i]);
        if (i == 8) {
            v = (v << 8) | c;
            break;
        }
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80))
            break;
    }
    *value = qint64(v & 0x7fffffffffffffffULL);
    return true;
}

class Walker {
public:
    Walker(QFile &file, int pageSize, qint64 pages, qint64 maxEntries, qint64 maxBytes, qint64 maxEntryBytes)
        : m_file(file), m_pageSize(pageSize), m_pages(pages), m_maxEntries(maxEntries), m_maxBytes(maxBytes),
          m_maxEntryBytes(maxEntryBytes)
    {
    }

    // Counts the entries of the schema tree rooted at page 1.
    Shape::Verdict walk(Shape &shape)
    {
        // Pages still to visit are kept on a stack, so the tree is walked depth first without
        // recursion.
        std::vector<qint64> todo{1};
        QSet<qint64> seen;
        while (!todo.empty()) {
            const qint64 page = todo.back();
            todo.pop_back();
            // A page outside the file or seen before means a loop or a bad pointer; once 4096
            // pages have been seen, the verdict is SchemaTooLarge instead.
            if (page < 1 || page > m_pages || seen.contains(page) || seen.size() >= MaxPagesWalked)
                return seen.size() >= MaxPagesWalked ? Shape::Verdict::SchemaTooLarge : Shape::Verdict::Damaged;
            seen.insert(page);
            QByteArray b;
            // A page that cannot be read whole means the file ends early.
            if (!m_file.seek((page - 1) * m_pageSize) || (b = m_file.read(m_pageSize)).size() != m_pageSize)
                return Shape::Verdict::CutShort;
            // Page 1 begins with the 100-byte file header, so its page header starts after it.
            const int head = page == 1 ? HeaderBytes : 0;
            const quint8 type = quint8(b[head]);
            const bool interior = type == 5;
            // Type 5 is an interior page and type 13 a leaf of a table tree, the only kinds a
            // schema tree holds.
            if (type != 5 && type != 13)
                return Shape::Verdict::Damaged;
            const int cells = int(be(b, head + 3, 2));
            // The cell pointer array follows the page header, 12 bytes long on an interior page
            // and 8 on a leaf; it must fit inside the page.
            const int pointers = head + (interior ? 12 : 8);
            if (pointers + 2 * cells > m_pageSize)
                return Shape::Verdict::Damaged;
            if (interior)
                todo.push_back(be(b, head + 8, 4));
            for (int i = 0; i < cells; ++i) {
                const int cell = int(be(b, pointers + 2 * i, 2));
                if (cell < pointers || cell >= m_pageSize)
                    return Shape::Verdict::Damaged;
                if (interior) {
                    if (cell + 4 > m_pageSize)
                        return Shape::Verdict::Damaged;
                    // An interior cell begins with the 4-byte number of its left child.
                    todo.push_back(be(b, cell, 4));
                    continue;
                }
                qint64 payload = 0;
                if (!varint(b, cell, m_pageSize, &payload))
                    return Shape::Verdict::Damaged;
                // A leaf cell begins with its payload size; every cell adds one entry, and the
                // walk stops as soon as the count, the total or one entry exceeds its limit.
                shape.schemaEntries += 1;
                shape.schemaBytes += payload;
                if (shape.schemaEntries > m_maxEntries || shape.schemaBytes > m_maxBytes || payload > m_maxEntryBytes)
                    return Shape::Verdict::SchemaTooLarge;
            }
        }
        return Shape::Verdict::Fine;
    }

private:
    QFile &m_file;
    int m_pageSize;
    qint64 m_pages;
    qint64 m_maxEntries;
    qint64 m_maxBytes;
    qint64 m_maxEntryBytes;
};

} // namespace

Shape inspect(const QString &path, qint64 maxEntries, qint64 maxBytes, qint64 maxEntryBytes)
{
    Shape shape;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        shape.verdict = Shape::Verdict::NotADatabase;
        return shape;
    }
    shape.fileBytes = file.size();
    const QByteArray header = file.read(HeaderBytes);
    // The header must be whole and begin with SQLite's 16-byte magic text, its closing NUL
    // included.
    if (header.size() < HeaderBytes || !header.startsWith(QByteArray("SQLite format 3\0", 16))) {
        shape.verdict = Shape::Verdict::NotADatabase;
        return shape;
    }
    const quint32 sizeField = be(header, 16, 2);
    // A page size field of 1 stands for 65536; anything below 512 or not a power of two is damage.
    const int pageSize = sizeField == 1 ? 65536 : int(sizeField);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        shape.verdict = Shape::Verdict::Damaged;
        return shape;
    }
    // The page count in the header holds when the write that set it also
    // set the version field beside it; otherwise the file's size counts.
    const quint32 changes = be(header, 24, 4);
    const quint32 pagesInHeader = be(header, 28, 4);
    // Example: a header count of 10 pages of 4096 bytes expects 40960 bytes, and a 36864-byte file
    // is CutShort.
    const bool counted = pagesInHeader > 0 && changes == be(header, 92, 4);
    if (counted)
        shape.expectedBytes = qint64(pagesInHeader) * pageSize;
    // A size that is not a whole number of pages is cut short even when the header's count cannot
    // be trusted.
    if ((counted && shape.fileBytes < shape.expectedBytes) || shape.fileBytes % pageSize != 0) {
        shape.verdict = Shape::Verdict::CutShort;
        return shape;
    }
    // The page count comes from the file's size, so every page the walk reaches lies within the
    // file.
    Walker walker(file, pageSize, shape.fileBytes / pageSize, maxEntries, maxBytes, maxEntryBytes);
    shape.verdict = walker.walk(shape);
    return shape;
}

} // namespace SqliteFile
