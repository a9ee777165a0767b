#pragma once
// The places and the rules the search tests share: New Delhi (or any place),
// and the muhurthas the program ships.
#include "calc/clsPlanets.h"
#include "platform/Database.h"
#include "records/Globals.h"
#include "records/clsPerson.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <memory>

namespace SearchFixtures {

inline void setPlace(clsPerson &p, int latDeg, int latMin, const QString &ns, int longDeg, int longMin,
                     const QString &ew, double gmtDiff, const QString &name, const QString &country)
{
    p.setLatDeg(latDeg);
    p.setLatMT(latMin);
    p.setTextNS(ns);
    p.setLongDeg(longDeg);
    p.setLongMT(longMin);
    p.setTextEW(ew);
    p.setGMTDIFF(gmtDiff);
    p.setPLOB(name);
    p.setCountry(country);
}

inline void setDelhi(clsPerson &p)
{
    setPlace(p, 28, 39, QStringLiteral("N"), 77, 13, QStringLiteral("E"), 5.5, QStringLiteral("New Delhi"),
             QStringLiteral("India"));
}

// The chart of a person born at New Delhi on `born` at `hour` o'clock.
inline std::shared_ptr<clsPlanets> bornAtDelhi(const QString &name, int sex, QDate born, int hour)
{
    auto c = std::make_shared<clsPlanets>();
    clsPerson &p = c->clsPerson();
    p.setName(name);
    p.setSex(sex);
    p.setDay(born.day());
    p.setMonth(born.month());
    p.setYear(born.year());
    p.setHour(hour);
    p.setMinutes(0);
    setDelhi(p);
    c->Calculate();
    return c;
}

// The couple of the wedding searches, both born at New Delhi: the boy and the
// girl of the session while the object lives.
class WeddingCouple {
public:
    WeddingCouple()
    {
        Globals::BoyPlanets = bornAtDelhi(QStringLiteral("Arjun"), 1, QDate(1996, 4, 14), 7);
        Globals::GirlPlanets = bornAtDelhi(QStringLiteral("Meera"), 2, QDate(1998, 9, 2), 15);
    }
    ~WeddingCouple()
    {
        Globals::BoyPlanets.reset();
        Globals::GirlPlanets.reset();
    }
    WeddingCouple(const WeddingCouple &) = delete;
    WeddingCouple &operator=(const WeddingCouple &) = delete;
};

struct Muhurtha {
    QString name, category, valList;
};

inline QVector<Muhurtha> shippedMuhurthas(const DatabasePtr &db)
{
    QVector<Muhurtha> out;
    RecordSet rs = RecordSet::table(db, QStringLiteral("MUHU"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        out.append({rs.field(QStringLiteral("MName")).toString(), rs.field(QStringLiteral("Category")).toString(),
                    rs.field(QStringLiteral("val")).toString()});
    }
    return out;
}

} // namespace SearchFixtures
