#pragma once
// The database layer, as callers include it: an open file (Database, in
// DatabaseFile.h), its rows read one at a time (RowReader.h), a
// transaction (Transaction.h), an updatable set of rows (RecordSet.h) and
// the error all of them raise (DatabaseError.h). No file of the layer
// includes it: each includes the few it stands on, so none reaches back.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariant>
#include <QVector>

#include "platform/DatabaseError.h"
#include "platform/DatabaseFile.h"
#include "platform/RecordSet.h"
#include "platform/RowIdentity.h"
#include "platform/RowReader.h"
#include "platform/Transaction.h"

#include <functional>
#include <memory>
