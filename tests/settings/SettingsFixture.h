/*
 * A gtest fixture shared by the settings tests. Before each test it empties the settings store and
 * drops the INI handle. It then opens a writable temporary copy of the shipped records database as
 * Globals::RecosDB. After each test it deletes leftover top-level windows, releases the globals
 * and empties the settings again. It also has helpers that query the copy, and it collects the
 * titles of messages the recorder caught.
 */
#pragma once
#include "platform/Database.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "records/Globals.h"
#include "records/SettingsKeys.h"
#include "records/SettingsStore.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// Lets gtest print a QString as quoted text in failure output, instead of as raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Settings cleared, a user folder of its own, messages recorded, and the
// records database a temporary copy of the shipped one.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        // Drops the INI handle, so the next use opens it fresh for this test's user folder.
        Globals::IniFile.reset();
        const QString copy = m_dir.filePath(QStringLiteral("RECOS.Dat"));
        ASSERT_TRUE(QFile::copy(Folders::programDir() + QStringLiteral("/EPHE/COMMON/RECOS.Dat"), copy));
        // The copy is made owner-writable, so tests can change records in it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        Globals::RecosDB = Database::open(copy);
        Globals::MdiLoaded = false;
    }
    void TearDown() override
    {
        // Windows are gathered into QPointers before any is deleted. If deleting one destroys
        // another, its pointer becomes null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        Globals::ReleaseAll();
        Globals::MdiLoaded = false;
        QSettings().clear();
    }

    QVariant cityField(const QString &city, const QString &column)
    {
        // Takes the first matching city by rowid. The column name is quoted by quoteId and the
        // city passed as a bound value.
        return Globals::RecosDB->scalar(
            QStringLiteral("SELECT %1 FROM City WHERE City = ? ORDER BY rowid").arg(Database::quoteId(column)), {city});
    }
    int count(const QString &table, const QString &column, const QString &value)
    {
        // Counts the rows whose column equals the value. The table and column are quoted names,
        // and the value is bound.
        return Globals::RecosDB
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                         .arg(Database::quoteId(table), Database::quoteId(column)),
                     {value})
            .toInt();
    }
    QStringList titles() const
    {
        QStringList out;
        // Titles are listed in the order the messages were recorded.
        for (const auto &m : recorder->messages)
            out << m.title;
        return out;
    }

    QTemporaryDir m_dir;
    TestSupport::UserDir user;
    std::shared_ptr<Messages::Recorder> recorder = std::make_shared<Messages::Recorder>();
    // Declared after recorder, so the sink is built from an already-made recorder.
    Messages::ScopedSink sink{recorder};
};
