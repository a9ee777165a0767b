#pragma once
#include <QString>

// The path with a "/" added unless it already ends in one; "" gives "/".
QString AddBackslash(const QString &path);

// The folder the program writes into (the user folder), ending in "/".
QString GetWinDir();
