#pragma once
// The one family of errors the program raises: each derives from
// VelantorError, itself a std::exception, so that a single guard
// (platform/ErrorGuard.h) can catch and report any of them.
#include <QByteArray>
#include <QString>

#include <exception>

class VelantorError : public std::exception {
public:
    explicit VelantorError(const QString &text) : m_text(text), m_what(text.toUtf8()) {}

    // The text for the user.
    QString text() const { return m_text; }
    // The same text in UTF-8.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_text;
    QByteArray m_what;
};
