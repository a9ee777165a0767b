#pragma once
// The place and the rules the search tests share: New Delhi, and the
// muhurthas the program ships.
#include "platform/Database.h"
#include "records/clsPerson.h"

#include <QString>
#include <QVector>

namespace SearchFixtures {

inline void setDelhi(clsPerson &p)
{
    p.setLatDeg(28);
    p.setLatMT(39);
    p.setTextNS(QStringLiteral("N"));
    p.setLongDeg(77);
    p.setLongMT(13);
    p.setTextEW(QStringLiteral("E"));
    p.setGMTDIFF(5.5);
    p.setPLOB(QStringLiteral("New Delhi"));
    p.setCountry(QStringLiteral("India"));
}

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
