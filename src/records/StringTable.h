#pragma once
#include <QString>

// The program's numbered texts: messages 1 to 14 and the entry window's
// field hints and notices 101 to 126. An unknown id gives an empty text.
QString LoadResString(int id);
