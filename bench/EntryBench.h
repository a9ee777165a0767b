#pragma once
// User actions in the entry window on the records of a user folder: the
// window's start, a name typed in the person box, a Save; on a local disk
// and on a folder whose every file-system call takes 300 µs more, as on a
// network home.

namespace EntryBench {

void Register();

} // namespace EntryBench
