/*
 * Reads and writes the settings file's text. parse splits the bytes into lines with nextLine,
 * sorts them into sections and keeps each value's raw bytes. bytes() writes the sections back,
 * escaping again only a value whose raw bytes would not read the same on a line of their own.
 * Names pass through decodeName and encodeName, and values through unescaped, decodeValue and
 * encodeValue, which follow QSettings' escapes. value and setValue look up a section and then a
 * key through findSection and findEntry, trying an exact match before one without case.
 */
#include "records/SettingsFormat.h"

namespace {

// parse drops these bytes when the file begins with them; bytes() never writes them.
const QByteArray kBom("\xEF\xBB\xBF");
const char kHex[] = "0123456789ABCDEF";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only called on a character isHexDigit accepted, so the last case covers "A" to "F".
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// One line of the file as QSettings splits it: a line break inside quotes
// or after a backslash continues it, and a ";" outside quotes ends what it
// holds (the rest is a comment). `equals` is the first "=" outside quotes.
struct Line {
    QByteArray text;
    qsizetype equals = -1;
};

// Finds the next line that holds something, starting at pos. Blank space is passed over, and so is
// a line whose first visible character is ";". That is also how the comment after a ";" that ended
// the previous line gets skipped. Leaves pos on the character that ended the line, and returns
// false at the end of data.
bool nextLine(const QByteArray &data, qsizetype &pos, Line &line)
{
    const qsizetype n = data.size();
    for (;;) {
        while (pos < n && isSpace(data[pos]))
            ++pos;
        if (pos >= n)
            return false;
        if (data[pos] != ';')
            break;
        while (pos < n && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    }
    const qsizetype start = pos;
    bool inQuotes = false;
    line.equals = -1;
    qsizetype i = start;
    for (; i < n; ++i) {
        const char c = data[i];
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - start;
        } else if (c == '\n' || c == '\r' || c == ';') {
            if (!inQuotes)
                break;
        } else if (c == '\\') {
            // A backslash takes the next character with it, so an escaped quote, "=", ";" or line
            // break neither counts nor ends the line.
            if (i + 1 < n) {
                ++i;
                // A backslash before a line break joins the lines, whichever ending they have.
                if (i + 1 < n && ((data[i] == '\n' && data[i + 1] == '\r') || (data[i] == '\r' && data[i + 1] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        }
    }
    // text keeps its escapes and any joined line breaks for unescaped and standsAlone. A quote
    // left open runs the line to the end of data.
    line.text = data.mid(start, i - start);
    pos = i;
    return true;
}

// Trims trailing spaces and tabs, but never below limit, so spaces that came from an escape or
// from inside quotes survive.
void chopTrailingSpaces(QString &s, qsizetype limit)
{
    while (s.size() > limit && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('\t')))
        s.chop(1);
}

// The value's text as QSettings reads it: a list when a "," stands outside
// quotes.
QString unescaped(const QByteArray &raw, bool *isList)
{
    // An escape that is none of these, not "x", not an octal digit and not a line break adds
    // nothing, so "\q" reads as empty.
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype n = raw.size();
    QString out;
    int items = 0;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipSpaces();
    // chopLimit is the length of out that trimming may not cut into; it moves up after each escape
    // and each closing quote. Example: a\t followed by two spaces gives "a", a tab and two spaces
    // with chopLimit 2, and the chop leaves "a" and the tab.
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = raw[i++];
            bool known = false;
            for (const auto &code : codes)
                if (e == code[0]) {
                    out += QLatin1Char(code[1]);
                    known = true;
                }
            // Octal takes every octal digit that follows, and hex every hex digit, with no limit;
            // char16_t keeps the low 16 bits. Example: "\101" is 1*64 + 0*8 + 1 = 65, an "A".
            if (!known && (e == 'x' || (e >= '0' && e <= '7'))) {
                const bool hex = e == 'x';
                uint value = hex ? 0 : uint(e - '0');
                const qsizetype first = i;
                while (i < n && (hex ? isHexDigit(char16_t(uchar(raw[i]))) : (raw[i] >= '0' && raw[i] <= '7'))) {
                    value = hex ? value * 16 + uint(hexValue(raw[i])) : value * 8 + uint(raw[i] - '0');
                    ++i;
                }
                // "\x" with no digit after it stands for nothing.
                if (!hex || i > first)
                    out += QChar(char16_t(value));
            } else if (!known && (e == '\n' || e == '\r')) {
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            chopLimit = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = out.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces(out, chopLimit);
            ++items;
            out.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            // Takes a run up to the next backslash, quote or comma in one go. Its first character
            // is always taken, which is how a comma inside quotes gets into the text. These
            // stopping bytes never occur inside a UTF-8 sequence, so a run never splits a
            // character.
            qsizetype j = i + 1;
            while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            out += QString::fromUtf8(raw.constData() + i, j - i);
            i = j;
        }
    }
    if (!quoted)
        chopTrailingSpaces(out, chopLimit);
    *isList = items > 0;
    return out;
}

} // namespace

// Undoes encodeName: "\" becomes "/", and "%XX" or "%UXXXX" becomes the character with that hex
// code. A "%" whose digits are missing or not hex stays as it is, and the text after it is read
// normally. Example: a%20b\c gives "a b/c".
QString SettingsText::decodeName(const QByteArray &name)
{
    const QString text = QString::fromUtf8(name);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = text[i + 1] == QLatin1Char('U');
        const qsizetype first = i + (wide ? 2 : 1);
        const int digits = wide ? 4 : 2;
        bool ok = first + digits <= text.size();
        const ushort code = ok ? text.mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += c;
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

// Letters, digits, "_", "-" and "." are kept, "/" becomes "\", other characters up to 0xFF become
// "%XX" and the rest "%UXXXX". Each UTF-16 unit is encoded on its own, so a surrogate pair gives
// two "%U" escapes. Example: "é" (0xE9) gives "%E9".
QByteArray SettingsText::encodeName(const QString &name)
{
    QByteArray out;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                   || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c / 16];
            out += kHex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(c >> shift) & 0xF];
        }
    }
    return out;
}

QByteArray SettingsText::encodeValue(const QString &value)
{
    // A text that begins with "@" would be read as a typed value.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // A digit after "\x.." would be read as part of its number.
        if (escapeNextIfDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        // unescaped reads every octal digit after "\0", so a hex digit that follows is escaped
        // too. The flag stays set through a run of such digits. Example: NUL then "12" gives
        // \0\x31\x32.
        case '\0': out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else if (c < 0x80) {
                out += char(c);
            } else {
                // A pair of surrogates is one character in UTF-8.
                const qsizetype len = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
                out += QStringView(text).mid(i, len).toUtf8();
                i += len - 1;
            }
        }
    }
    // Quotes inside were already escaped, so the whole value becomes one quoted stretch.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

// Reads what encodeValue writes: a doubled leading "@" loses one, and "@ByteArray(...)" gives its
// contents, taken back to bytes by toLatin1 and read as UTF-8. The typed forms "@Invalid(",
// "@Variant(" and "@DateTime(" read as no text; any other "@" text is returned as it stands.
QString SettingsText::decodeValue(const QByteArray &raw)
{
    bool isList = false;
    const QString text = unescaped(raw, &isList);
    // A list reads as no text, as in QSettings.
    if (isList)
        return QString();
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (text.startsWith(QLatin1String("@ByteArray(")) && text.endsWith(QLatin1Char(')')))
        return QString::fromUtf8(text.mid(11, text.size() - 12).toLatin1());
    if (text.startsWith(QLatin1String("@Invalid(")) || text.startsWith(QLatin1String("@Variant("))
        || text.startsWith(QLatin1String("@DateTime(")))
        return QString();
    return text;
}

// Sections keep the order in which their headers first appear. A repeated header reopens its
// section, and keys before any header go to the unnamed section.
SettingsText SettingsText::parse(const QByteArray &file)
{
    SettingsText out;
    const QByteArray data = file.startsWith(kBom) ? file.mid(kBom.size()) : file;
    int current = -1;
    const auto sectionNamed = [&out](const QString &name) {
        for (int i = 0; i < out.sections.size(); ++i)
            if (out.sections[i].name == name)
                return i;
        out.sections.append(Section{name, {}});
        return int(out.sections.size() - 1);
    };
    qsizetype pos = 0;
    Line line;
    while (nextLine(data, pos, line)) {
        // A header without "]" takes the rest of the line. "[General]" in any case is the unnamed
        // section, "[%General]" is a section named without the "%", and other names are decoded.
        if (line.text.startsWith('[')) {
            qsizetype close = line.text.indexOf(']');
            if (close < 0)
                close = line.text.size();
            const QByteArray header = line.text.mid(1, close - 1).trimmed();
            QString name;
            if (header.compare("general", Qt::CaseInsensitive) == 0)
                name.clear();
            else if (header.compare("%general", Qt::CaseInsensitive) == 0)
                name = QString::fromLatin1(header.mid(1));
            else
                name = decodeName(header);
            current = sectionNamed(name);
            continue;
        }
        if (line.equals < 0)
            continue;
        const QString key = decodeName(line.text.left(line.equals).trimmed());
        if (key.isEmpty())
            continue;
        // Only the space before the value is dropped. Trailing spaces stay in raw for unescaped to
        // trim, so an unchanged value is written back exactly as it was read.
        QByteArray raw = line.text.mid(line.equals + 1);
        while (!raw.isEmpty() && (raw.front() == ' ' || raw.front() == '\t'))
            raw.remove(0, 1);
        if (current < 0)
            current = sectionNamed(QString());
        // A key given twice holds its last value.
        QVector<Entry> &entries = out.sections[current].entries;
        bool replaced = false;
        for (Entry &e : entries)
            if (e.key == key) {
                e.raw = raw;
                replaced = true;
            }
        if (!replaced)
            entries.append(Entry{key, raw});
    }
    return out;
}

namespace {

// True when a value read from the file reads the same written back on a
// line of its own: it spans no line break, closes every quote and does not
// end in a backslash that would join the next line to it.
bool standsAlone(const QByteArray &raw)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\n' || c == '\r')
            return false;
        if (c == '\\') {
            if (++i >= raw.size())
                return false;
            if (raw[i] == '\n' || raw[i] == '\r')
                return false;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        }
    }
    return !inQuotes;
}

} // namespace

// Writes only sections that hold keys, with a blank line between them. A raw value that
// standsAlone passes goes back byte for byte. Any other value is decoded and encoded again, which
// turns its line breaks into escapes.
QByteArray SettingsText::bytes() const
{
    QByteArray out;
    for (const Section &s : sections) {
        if (s.entries.isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        // The unnamed section is written "[General]". A section whose encoded name is "general" in
        // any case gets a "%" before it, which parse reads back as a named section.
        QByteArray header = encodeName(s.name);
        if (header.isEmpty())
            header = "General";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "%General";
        out += '[' + header + "]\n";
        for (const Entry &e : s.entries)
            out += encodeName(e.key) + '=' + (standsAlone(e.raw) ? e.raw : encodeValue(decodeValue(e.raw))) + '\n';
    }
    return out;
}

const SettingsText::Section *SettingsText::findSection(const QString &name) const
{
    for (const Section &s : sections)
        if (s.name == name)
            return &s;
    for (const Section &s : sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

namespace {

// Returns a const or non-const pointer to match the entries, so value and setValue share one
// search.
template <typename Entries>
auto findEntry(Entries &entries, const QString &key) -> decltype(&entries[0])
{
    for (auto &e : entries)
        if (e.key == key)
            return &e;
    for (auto &e : entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

} // namespace

std::optional<QString> SettingsText::value(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    const Entry *e = s ? findEntry(s->entries, key) : nullptr;
    if (!e)
        return std::nullopt;
    return decodeValue(e->raw);
}

// findSection is const, so the const_cast gives back write access to a section of this object. The
// value is always stored encoded, and a key found without case keeps its stored spelling.
void SettingsText::setValue(const QString &section, const QString &key, const QString &value)
{
    auto *s = const_cast<Section *>(findSection(section));
    if (!s) {
        sections.append(Section{section, {}});
        s = &sections.back();
    }
    if (Entry *e = findEntry(s->entries, key))
        e->raw = encodeValue(value);
    else
        s->entries.append(Entry{key, encodeValue(value)});
}
