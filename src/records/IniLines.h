#pragma once
// The lines of an INI file as its bytes. A settings write changes the lines
// of its keys and leaves every other line exactly as it was: its encoding,
// its blanks and its line ending. Each line is read as UTF-8 when it is
// valid UTF-8, and otherwise as the 8-bit (Latin-1) text a hand edit made.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct IniLine {
    QByteArray bytes; // without the line ending
    QByteArray ending; // "\n", "\r\n", or empty for a last line without one
    QString text;

    void setBytes(const QByteArray &b);
};

struct IniLines {
    QByteArray bom;      // a UTF-8 byte order mark the file began with
    QByteArray newLine = "\n"; // the ending of lines this file adds: the file's own
    QVector<IniLine> lines;

    static IniLines parse(const QByteArray &file);
    static QString decode(const QByteArray &line);

    QStringList texts() const;
    // Puts a new line before `index` (at the end when it is the count).
    void insert(int index, const QByteArray &bytes);
    QByteArray bytes() const;
};
