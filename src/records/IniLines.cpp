/*
 * Splits an INI file's bytes into lines that keep their own bytes and ending, each with a decoded
 * text beside it. `parse` moves a leading UTF-8 byte order mark into `bom`, and `bytes` joins
 * `bom`, each line and its ending again, so an unchanged file comes back byte for byte.
 */
#include "records/IniLines.h"

#include <QStringDecoder>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

void IniLine::setBytes(const QByteArray &b)
{
    bytes = b;
    text = IniLines::decode(b);
}

QString IniLines::decode(const QByteArray &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    // A line that is not valid UTF-8 as a whole is read as Latin-1, which maps every byte, so
    // decoding never fails.
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

IniLines IniLines::parse(const QByteArray &file)
{
    IniLines out;
    QByteArray rest = file;
    if (rest.startsWith(kBom)) {
        out.bom = kBom;
        rest = rest.mid(kBom.size());
    }
    qsizetype start = 0;
    while (start < rest.size()) {
        const qsizetype nl = rest.indexOf('\n', start);
        IniLine line;
        QByteArray bytes = rest.mid(start, nl < 0 ? -1 : nl - start);
        if (nl >= 0) {
            line.ending = "\n";
            if (bytes.endsWith('\r')) {
                bytes.chop(1);
                line.ending = "\r\n";
            }
        }
        line.setBytes(bytes);
        out.lines << line;
        start = nl < 0 ? rest.size() : nl + 1;
    }
    // A first line ending in "\r\n" makes every inserted line end in "\r\n"; an empty file, or a
    // first line with no ending, gives "\n".
    out.newLine = out.lines.isEmpty() || out.lines.front().ending.isEmpty() ? QByteArray("\n")
                                                                             : out.lines.front().ending;
    return out;
}

QStringList IniLines::texts() const
{
    QStringList out;
    out.reserve(lines.size());
    for (const IniLine &l : lines)
        out << l.text;
    return out;
}

void IniLines::insert(int index, const QByteArray &bytes)
{
    // The line before a new one needs its ending, if it was the last without one.
    if (index > 0 && lines[index - 1].ending.isEmpty())
        lines[index - 1].ending = newLine;
    IniLine line;
    line.setBytes(bytes);
    line.ending = newLine;
    lines.insert(index, line);
}

QByteArray IniLines::bytes() const
{
    QByteArray out = bom;
    for (const IniLine &l : lines)
        out += l.bytes + l.ending;
    return out;
}
