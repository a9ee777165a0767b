#pragma once
// The archive that carries the report by mail.
#include <QString>

// Writes a new zip archive at zipPath holding the one file fileName under
// its own name (no folders), deflated at the best compression. The
// archive's folder is created when missing, and an archive already there is
// replaced. False with the reason in `error` when that fails; no partial
// archive is left then.
bool ZipFile(const QString &zipPath, const QString &fileName, QString *error = nullptr);
