/*
 * Fills a hint label from the string table through LoadResString, offset by 100, so hint 5 shows
 * string 105.
 */
#include "records/clsHints.h"

#include "records/StringTable.h"

#include <QObject>
#include <QVariant>

void clsHints::PostHints(int index, QObject *target)
{
    if (target)
        target->setProperty("text", LoadResString(index + 100));
}
