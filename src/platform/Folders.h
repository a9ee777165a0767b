#pragma once
#include <QString>

// Where the program finds its files. The program folder holds the shipped,
// read-only data (EPHE/...); the user folder holds what the program writes
// (the records database, DATA/INIFILES). Both can be set, so tests run in
// temporary folders.
namespace Folders {

QString programDir();
void setProgramDir(const QString &dir);

QString userDir();
void setUserDir(const QString &dir);

// A path below the program folder, written with either separator ("EPHE\COMMON\MUHU.DAT").
// Each part is matched without case against what is on disk, so the case
// variants of one name (.DAT, .Dat) find the one shipped file. When nothing
// matches, the path is returned as written.
QString programFile(const QString &relative);

// The same below the user folder.
QString userFile(const QString &relative);

// Resolves `relative` below `base` as programFile does.
QString resolve(const QString &base, const QString &relative);

// Swiss Ephemeris data: the program's EPHE folder first, then the system's.
QString ephemerisPath();

} // namespace Folders
