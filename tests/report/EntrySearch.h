#pragma once
// Runs the search the report tests look at, through the entry window as a
// user would: one day of the second muhurtha of the default category, for
// one person.
#include "app/AppWiring.h"
#include "controls/ImageButton.h"
#include "entry/BirthFields.h"
#include "entry/frmLogin.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "report/mdiMother.h"
#include "startup/SessionReset.h"
#include "records/Globals.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// The entry window as the program opens it, over the shipped records (or a
// copy of them that the test may write to), with a search leading to the
// main window and Entry coming back to it.
inline std::unique_ptr<frmLogin> OpenEntryWindow(const QString &records = QString())
{
    Globals::RecosDB = records.isEmpty() ? Database::open(Folders::programFile(QStringLiteral("EPHE/COMMON/RECOS.Dat")),
                                                          Database::Mode::ReadOnly)
                                         : Database::open(records);
    mdiMother::SetPageLoader(nullptr);
    auto entry = std::make_unique<frmLogin>();
    entry->Load();
    App::ConnectEntryWindow(*entry);
    Session::SetEntryWindow(entry.get());
    entry->show();
    return entry;
}

// Closes the main window a search opened and the entry window, and lets the
// session go, as the program does when it ends.
inline void CloseSearchWindows(std::unique_ptr<frmLogin> &entry)
{
    delete mdiMother::Loaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Session::SetEntryWindow(nullptr);
    entry.reset();
    Globals::ReleaseAll();
}

inline void RunOneDaySearch(frmLogin &entry)
{
    auto click = [](ImageButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); };
    QTreeWidgetItem *item = entry.tvwMuhuList->topLevelItem(1);
    entry.tvwMuhuList->setCurrentItem(item);
    emit entry.tvwMuhuList->itemClicked(item, 0);
    click(entry.CmdGenerate);
    entry.dtMuhuFrom->setDate(QDate(2025, 3, 1));
    entry.dtMuhuTo->setDate(QDate(2025, 3, 1));
    entry.muhuFrom->time->setText(QStringLiteral("06.00"));
    entry.muhuTo->time->setText(QStringLiteral("18.00"));
    click(entry.CmdGenerate);
    entry.cmbPerson->setCurrentText(QStringLiteral("Ravi"));
    entry.txtBDate->setText(QStringLiteral("15/08/1990"));
    entry.personTime->time->setText(QStringLiteral("14.30"));
    entry.personTime->leave();
    click(entry.CmdGenerate);
}

// A wedding of Arjun and Meera sought at the place the entry window offers,
// every day of the span round the clock.
inline void RunWeddingSearch(frmLogin &entry, QDate from, QDate to)
{
    auto click = [](ImageButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); };
    entry.SelectCategory(QStringLiteral("Marriage"));
    const auto found = entry.tvwMuhuList->findItems(QStringLiteral("Marriage (Vivaha)"), Qt::MatchExactly);
    if (found.size() != 1)
        return;
    entry.tvwMuhuList->setCurrentItem(found[0]);
    emit entry.tvwMuhuList->itemClicked(found[0], 0);
    click(entry.CmdGenerate);
    entry.dtMuhuFrom->setDate(from);
    entry.dtMuhuTo->setDate(to);
    entry.muhuFrom->time->setText(QStringLiteral("00.00"));
    entry.muhuTo->time->setText(QStringLiteral("23.59"));
    click(entry.CmdGenerate);
    entry.cmbBoyName->setCurrentText(QStringLiteral("Arjun"));
    entry.txtBoyDate->setText(QStringLiteral("14/04/1996"));
    entry.boyTime->time->setText(QStringLiteral("07.00"));
    entry.boyTime->leave();
    entry.cmbGalName->setCurrentText(QStringLiteral("Meera"));
    entry.txtGalDate->setText(QStringLiteral("02/09/1998"));
    entry.galTime->time->setText(QStringLiteral("15.00"));
    entry.galTime->leave();
    click(entry.CmdGenerate);
}
