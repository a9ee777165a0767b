#pragma once
#include "report/FindingNames.h"

#include <QString>
#include <QStringList>

class QTextEdit;
class clsPlanets;

// What the analysis text is made of: the last search's result and the chart
// through which the report language's texts are read.
struct MuhuAnalysisInput {
    const clsPlanets *textChart = nullptr;
    QString muhuCode;
    QString muhuElements; // element codes separated by ","
    QString fructElems;   // "code-score:" per element present at the best moment
    QString prediCode;    // the muhurtha's prediction code, "" when it has none
    double percent = 0;
    bool momentCheck = false; // one moment checked, not a span searched
    // Every moment of the span searched lies under a prohibition.
    bool noPermittedMoment = false;
    // The codes that close the moment shown: its prohibitions, and its
    // doshas when they are enough to close it.
    QStringList prohibitions;
    // The day of the best moment, from sunrise to sunrise: before its
    // date's sunrise, on a date without a sunrise, in a polar night (no
    // sunrise) or a polar day (no sunset).
    enum class DayNote { None, BeforeSunrise, DateWithoutSunrise, NoSunrise, NoSunset, AfterPolarDay };
    DayNote dayNote = DayNote::None;
    QString dayName;      // the weekday the rules took
    QString civilDayName; // the weekday of the civil date
    QString sunriseText;  // the time and date of the sunrise that opened the day
    bool couple = false;  // a marriage: the natal rules speak of both partners
    // Why "KHARMAAS" holds at the best moment: the Sun in Sagittarius or
    // Pisces, an intercalary lunar month, or both.
    bool kharMaasSign = true;
    bool intercalaryMonth = false;
    // The month's name as the almanacs give it in an intercalary month
    // ("Adhika Jyeshtha"); empty otherwise.
    QString intercalaryMonthName;
    // The codes of what holds the moment back: present elements under
    // which the texts avoid every new beginning. The verdict then names
    // them, with what closes the moment, instead of a band's words.
    QStringList heldBackCodes;
    // What breaks the lagna's purity: each body's name and its house.
    struct PurityBreak {
        QString body;
        int house = 0;
    };
    QList<PurityBreak> purityBreaks;
};

// Writes the analysis of the best muhurtha into a rich-text control at its
// caret: heading, score line, score band text, then each element's title
// with its favourable or unfavourable explanation.
class MuhuAnalysisWriter {
public:
    MuhuAnalysisWriter(QTextEdit *text, const MuhuAnalysisInput &input);

    void Write();

    // The score band of a percentage: the next multiple of ten above it, at
    // most 100 (80 gives 90, 99.6 gives 100).
    static int ScoreBand(double percent);
    // Whether the element has an entry of its own in the FructElems text;
    // its score (the first entry's) goes to `score`.
    static bool GetElementScore(const QString &fructElems, const QString &code, long *score);
    static bool IsReportedWhenAbsent(const QString &code);
    // Whether the element's presence is the fault (it is present when the
    // lagna's purity is broken), so its absence is the favourable finding.
    static bool IsFaultWhenPresent(const QString &code);
    static QString GetElementTextHead(bool favourable, const QString &code, const QString &prediCode);
    static QString GetElementTextCategory(bool favourable, const QString &code);

private:
    void AddScoreText();
    void AddClosedNote();
    void AddDayNote();
    void AddElementTexts();
    void AddElementReport(const QString &code);
    void AddElementHeading(const QString &code);
    void AddKharMaasReport();
    void AddElementText(bool favourable, const QString &code, const QString &more = {});
    QString PurityBreakText() const;

    QString general(const char *head, const char *category) const;
    QString muhu(const QString &head, const QString &category) const;
    void insert(const QString &text);

    QTextEdit *m_text;
    MuhuAnalysisInput m_in;
    FindingNames m_names;
};
