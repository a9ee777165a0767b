#pragma once
// Where an export may write. The file dialogs let the user pick any name, and
// the records database itself matches the exchange files' filter; an export
// onto it, onto the shipped template or onto any other file of the program
// would destroy what the program runs on.
#include <QString>

namespace ExportTarget {

// Empty when an export may write `target`; otherwise the message that says
// why not. Refused: a pipe, a device, a socket, a link to one of them, to a
// folder or to nothing (a file or a link to one is replaced; a folder fails
// the write itself, with its cause), a name longer than the disk takes (with the temporary
// files of the write beside it), the open records database (and its
// journal), anything below the program folder (the shipped data and the
// template among it) and anything below the user folder (the INI files and
// the program's working folders).
QString Refusal(const QString &target);

} // namespace ExportTarget
