/*
 * Gathers the last search's results from the current muhurtha engine into a MuhuAnalysisInput and
 * hands it to the second Load, which clears the read-only text box and has MuhuAnalysisWriter
 * write the analysis into it. Both steps run under RunGuarded, so a failure is reported under the
 * "Muhurtha Analysis" caption. The engine's working chart is kept in m_textChart while the writer
 * uses it. DayNoteOf chooses the note on the moment's day, and resizeEvent keeps the text inset
 * within the page.
 */
#include "report/frmMuhuTxt.h"

#include "calc/SunRise.h"
#include "calc/VedicDay.h"
#include "calc/clsPlanets.h"
#include "muhurtha/RuleChecksChart.h"
#include "muhurtha/clsMuhurtha.h"
#include "platform/ErrorGuard.h"
#include "platform/gui/Twips.h"
#include "report/MonthName.h"
#include "report/MuhuAnalysisWriter.h"
#include "records/Globals.h"
#include "records/MuhuCategory.h"
#include "records/clsPerson.h"

#include <QLabel>
#include <QLocale>
#include <QTextEdit>

namespace {

// What the page says of the moment's day: only what holds for the moment.
MuhuAnalysisInput::DayNote DayNoteOf(clsPlanets &moment, const VedicDay &day)
{
    using DayNote = MuhuAnalysisInput::DayNote;
    // The polar states are checked first, so a moment in polar day gets NoSunset whatever
    // beforeSunrise says.
    if (day.polar == VedicDay::Polar::Day)
        return DayNote::NoSunset;
    if (day.polar == VedicDay::Polar::Night)
        return DayNote::NoSunrise;
    if (day.polar == VedicDay::Polar::NightAfterDay)
        return DayNote::AfterPolarDay;
    // Outside the polar states, a moment at or after sunrise needs no note.
    if (!day.beforeSunrise)
        return DayNote::None;
    // No sunrise of the date comes at or before the moment; one after it
    // makes the moment one before sunrise.
    const QDate date = moment.clsPerson().GetBirthDate().date();
    return SunTimesOfDate(moment, date).rise ? DayNote::BeforeSunrise : DayNote::DateWithoutSunrise;
}

} // namespace

frmMuhuTxt::frmMuhuTxt(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Muhurtha Predictions"));
    rtfText = new QTextEdit(this);
    rtfText->setObjectName(QStringLiteral("rtfText"));
    rtfText->setReadOnly(true);
    rtfText->setAcceptRichText(false);
    lblPageNo = new QLabel(this);
    lblPageNo->setObjectName(QStringLiteral("lblPageNo"));
    lblPageNo->hide();
    // 1440 twips make an inch, so the page is 8.5 by 11 inches.
    resize(Twips::toPixels(12240), Twips::toPixels(15840));
}

frmMuhuTxt::~frmMuhuTxt() = default;

void frmMuhuTxt::Load()
{
    RunGuarded(QStringLiteral("Muhurtha Analysis"), [this] {
        clsMuhurtha &engine = CurrentMuhurtha();
        m_textChart = engine.Planets();
        MuhuAnalysisInput input;
        input.textChart = m_textChart.get();
        input.muhuCode = engine.MuhuCode();
        input.muhuElements = engine.MuhuElements();
        input.fructElems = engine.BestMuhuFructElems();
        input.percent = engine.BestMuhuPercent();
        input.prediCode = engine.GetMuhuPrediCode(engine.MuhuCode());
        input.momentCheck = engine.IsMomentCheck();
        // A moment check never asks the engine and always leaves this false.
        input.noPermittedMoment = !input.momentCheck && engine.NoPermittedMoment();
        input.prohibitions = engine.BestMuhuProhibitions();
        // The day, sunrise, month and purity fields are filled only when there is a best chart and
        // a working chart; otherwise they keep the input's defaults.
        if (const auto best = engine.BestPlanets(); best && m_textChart) {
            const VedicDay day = engine.BestMuhuDay();
            input.dayName = m_textChart->GetDayName(day.weekday);
            input.civilDayName = m_textChart->GetDayName(CivilWeekday(engine.BestMuhuDate().date()));
            input.dayNote = DayNoteOf(*best, day);
            if (day.sunrise)
                input.sunriseText = QLocale::c().toString(*day.sunrise, QStringLiteral("hh:mm AP 'on' dd/MM/yyyy"));
            const FindingNames names = FindingNames::AtBestMoment(engine, m_textChart.get());
            input.kharMaasSign = names.KharMaasSign();
            input.intercalaryMonth = names.IntercalaryMonth();
            const QDateTime moment = best->clsPerson().GetBirthDate();
            if (input.intercalaryMonth)
                input.intercalaryMonthName = MonthNameAt(*best, moment, m_textChart.get());
            // Each body index up to the array's size gets the best chart's sign. Each break that
            // LagnaShuddhiBreaks finds becomes a full planet name with its house.
            MuhuRules::BodyValues signs{};
            for (int body = 0; body < int(signs.size()); ++body)
                signs[size_t(body)] = best->PlanetRashiNum(body);
            for (const MuhuRules::PurityBreak &b : MuhuRules::LagnaShuddhiBreaks(signs))
                input.purityBreaks.append({m_textChart->PlanetNameFull(b.body).toString(), b.house});
        }
        input.couple = IsMarriageCategory(engine.MuhuCategory());
        input.heldBackCodes = engine.BestMuhuBars();
        Load(input);
    });
}

void frmMuhuTxt::Load(const MuhuAnalysisInput &input)
{
    // Clearing first keeps a second Load from adding to the earlier text.
    rtfText->clear();
    RunGuarded(QStringLiteral("Muhurtha Analysis"), [&] { MuhuAnalysisWriter(rtfText, input).Write(); });
    // The reader starts at the top of the analysis, not where writing ended.
    rtfText->moveCursor(QTextCursor::Start);
}

void frmMuhuTxt::setPageNo(int number)
{
    lblPageNo->setText(QString::number(number));
}

void frmMuhuTxt::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int left = Twips::toPixels(200);
    // The box sits 200 twips from the left and leaves 120 on the right and 500 below. qMax stops a
    // very small window from giving a negative size.
    rtfText->setGeometry(left, 0, qMax(0, width() - Twips::toPixels(320)),
                         qMax(0, height() - Twips::toPixels(500)));
}
