// The set-up of the tests that read what the result pages say of a moment:
// the English texts, a native and a working chart at one place, and the
// analysis page's text as the user reads it.
#pragma once

#include "calc/clsPlanets.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/Database.h"
#include "platform/Folders.h"
#include "records/Globals.h"
#include "records/clsPerson.h"
#include "report/frmMuhuTxt.h"
#include "support/SearchFixtures.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace AnalysisPages {

using PlaceSetter = void (*)(clsPerson &);

inline std::shared_ptr<clsPlanets> chartAt(PlaceSetter place, const QDateTime &moment)
{
    auto c = std::make_shared<clsPlanets>();
    c->setTextDB(Globals::TextDB, nullptr);
    place(c->clsPerson());
    c->clsPerson().SetBirthDate(moment);
    c->clsPerson().setSeconds(0);
    return c;
}

inline std::shared_ptr<clsPlanets> delhiChart(const QDateTime &moment)
{
    return chartAt(SearchFixtures::setDelhi, moment);
}

// `place` holds the native (Ravi, born `born`) and the engine's working chart.
class PageTest : public ::testing::Test {
protected:
    PageTest(PlaceSetter place, QDateTime born, QDateTime working)
        : m_place(place), m_born(std::move(born)), m_working(std::move(working))
    {
    }

    void SetUp() override
    {
        Globals::TextDB =
            Database::open(Folders::programFile(QStringLiteral("EPHE/ENGLISH/ENGLISH.Dat")), Database::Mode::ReadOnly);
        Globals::PersonPlanets = chartAt(m_place, m_born);
        Globals::PersonPlanets->clsPerson().setName(QStringLiteral("Ravi"));
        Globals::PersonPlanets->Calculate();
        CurrentMuhurtha().setPlanets(chartAt(m_place, m_working));
    }
    void TearDown() override
    {
        Globals::ReleaseSessionObjects();
        Globals::TextDB.reset();
    }

    static void check(const char *name, const char *category, PlaceSetter place, const QDateTime &moment)
    {
        auto chart = chartAt(place, moment);
        CurrentMuhurtha().CheckMuhuMoment(QString::fromLatin1(name), QString::fromLatin1(category), *chart);
    }

    // A wedding sought at New Delhi, 06.00 to 21.00 each day; the couple is
    // the caller's.
    static void searchDelhiWedding(const QDate &from, const QDate &to)
    {
        clsPlanets place;
        SearchFixtures::setDelhi(place.clsPerson());
        CurrentMuhurtha().CheckMuhurtha(QStringLiteral("Marriage (Vivaha)"), QStringLiteral("Marriage"),
                                        QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)), 6.00, 21.00, place);
    }

    static QString analysisText()
    {
        frmMuhuTxt page;
        page.Load();
        return page.rtfText->toPlainText();
    }

    static bool present(const char *code)
    {
        return CurrentMuhurtha().BestMuhuFructElems().contains(QString::fromLatin1(code) + QLatin1Char('-'));
    }

    TestSupport::UserDir userDir;

private:
    PlaceSetter m_place;
    QDateTime m_born, m_working;
};

// The native and the working chart at New Delhi.
class DelhiPageTest : public PageTest {
protected:
    DelhiPageTest()
        : PageTest(SearchFixtures::setDelhi, QDateTime(QDate(1990, 8, 15), QTime(14, 30)),
                   QDateTime(QDate(2025, 1, 1), QTime(12, 0)))
    {
    }
};

} // namespace AnalysisPages
