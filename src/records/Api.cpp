/*
 * Adds a trailing slash to paths and gives the user folder ending in one.
 */
#include "records/Api.h"

#include "platform/Folders.h"

QString AddBackslash(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString GetWinDir() { return AddBackslash(Folders::userDir()); }
