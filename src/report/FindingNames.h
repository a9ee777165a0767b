#pragma once
#include <QString>
#include <QStringList>

class clsMuhurtha;
class clsPlanets;

// Names what closes or holds back a moment the same way on every line of the
// pages: the closing sentence, the verdict and the element headings. One
// element stands for both khar maas (the Sun in Sagittarius or Pisces) and
// the intercalary month; it is named by whichever of them holds, so the
// intercalary month is never called khar maas.
class FindingNames {
public:
    FindingNames(const clsPlanets *textChart, bool intercalaryMonth, bool kharMaasSign);
    // The names as they hold at the engine's best moment: khar maas, the
    // intercalary month or both, as its Sun and its lunar month are.
    static FindingNames AtBestMoment(clsMuhurtha &engine, const clsPlanets *textChart);

    // What holds a moment back, each once and in order: the findings under
    // which the texts avoid every new beginning, then those that close it.
    // The analysis' verdict and the cover's note both speak of this list;
    // empty when nothing holds the moment back.
    static QStringList HoldingBack(const QStringList &bars, const QStringList &prohibitions);

    bool IntercalaryMonth() const { return m_intercalary; }
    bool KharMaasSign() const { return m_kharMaasSign; }

    // The text codes a finding is named by, in order: "KHARMAAS" gives
    // "ADHIKMAAS", "KHARMAAS" or both; any other code is its own.
    QStringList CodesOf(const QString &code) const;
    // The name of one text code (its element title).
    QString Name(const QString &textCode) const;
    // The names of the findings in order, each once.
    QStringList Names(const QStringList &codes) const;

private:
    const clsPlanets *m_chart;
    bool m_intercalary;
    bool m_kharMaasSign;
};
