#pragma once
// A small rules database for the engine's tests: a few muhurthas and the
// points of their elements. Text columns are declared without a collation,
// so a lookup without case is the engine's own doing.
#include "support/TestSupport.h"

#include <QTemporaryDir>

namespace RulesFixture {

inline DatabasePtr make(const QTemporaryDir &dir)
{
    return TestSupport::makeDatabase(dir, QStringLiteral("MUHU.DAT"), QStringLiteral(
        "CREATE TABLE MUHU (MCode TEXT, MName TEXT, Category TEXT, val TEXT, Elements TEXT);"
        "CREATE TABLE SCORE (element TEXT, Presence INTEGER, maxeffect INTEGER);"
        "CREATE TABLE MuhuConvert (Muhuname TEXT, MuhuPredcode TEXT);"
        "INSERT INTO MUHU VALUES ('SHOP', 'Opening a Shop', 'BUSINESS', 'T:5,N:4,RIKTABAD', 'T,N,RIKTABAD');"
        "INSERT INTO MUHU VALUES ('WED', 'Marriage', 'Marriage', 'TG,M12,D:6', 'TG,M12,D');"
        "INSERT INTO MUHU VALUES ('PUJA', 'Guru''s Puja', 'MISC', 'D:1,D2:1', 'D,D2');"
        "INSERT INTO MUHU VALUES ('NONE', 'Empty List', 'MISC', '', '');"
        "INSERT INTO MUHU VALUES ('SHOP2', 'Opening a Shop', 'TRADE', 'N:4', 'N');"
        "INSERT INTO SCORE VALUES ('T', 10, 0);"
        "INSERT INTO SCORE VALUES ('N', 5, 1);"
        "INSERT INTO SCORE VALUES ('N', 99, 0);"
        "INSERT INTO SCORE VALUES ('RIKTABAD', -5, 0);"
        "INSERT INTO SCORE VALUES ('TG', 8, 0);"
        "INSERT INTO SCORE VALUES ('M12', 6, 1);"
        "INSERT INTO SCORE VALUES ('D', 4, 0);"
        "INSERT INTO SCORE VALUES ('D2', 3, 0);"
        "INSERT INTO SCORE VALUES ('SD', 2, 0);"
        "INSERT INTO SCORE VALUES ('NULLPTS', NULL, NULL);"
        "INSERT INTO MuhuConvert VALUES ('Opening a Shop', 'PRED_SHOP');"
        "INSERT INTO MuhuConvert VALUES ('Guru''s Puja', 'PRED_PUJA')"));
}

} // namespace RulesFixture
