#pragma once

// Opens the program's manual (an HTML file shipped with it) in the desktop's
// browser; false when it is missing or no browser took it.
bool OpenManual();
