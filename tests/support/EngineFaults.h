#pragma once
// Faults put into the database engine's own file layer, where its calls to
// the system go, for the life of an object: a file system that gives no
// locks, and a disk whose sync fails.
#include <QString>

namespace TestSupport {

// Every lock the engine asks of the system (fcntl F_SETLK, F_SETLKW,
// F_GETLK) fails with `err`, as on a home whose file system gives no locks
// (ENOLCK from a network or FUSE file system, EOPNOTSUPP from others).
// Files opened while it lives keep it until they are closed.
class LocklessEngine {
public:
    explicit LocklessEngine(int err);
    ~LocklessEngine();
    LocklessEngine(const LocklessEngine &) = delete;
    LocklessEngine &operator=(const LocklessEngine &) = delete;
};

// Every lock the engine asks of the system is granted, and every look
// finds none held, as on a mount that grants every lock to every computer
// (NFS with nolock or local_lock, SMB with nobrl). Files opened while it
// lives keep it until they are closed.
class GrantingEngine {
public:
    GrantingEngine();
    ~GrantingEngine();
    GrantingEngine(const GrantingEngine &) = delete;
    GrantingEngine &operator=(const GrantingEngine &) = delete;
};

// Every sync of a file the engine opens while the object lives fails with
// SQLITE_IOERR_FSYNC and the system's error number `err` (0: none), as a
// full NFS server answers an fsync with ENOSPC.
class FailingSync {
public:
    explicit FailingSync(int err);
    ~FailingSync();
    FailingSync(const FailingSync &) = delete;
    FailingSync &operator=(const FailingSync &) = delete;
    // How many syncs failed.
    int failures() const;
};

// The engine's calls to the system on the files whose path ends with
// `suffix` fail as a failing disk fails them, while the object lives:
// Open, every open of such a file; OpenForWriting, only an open that asks
// to write (the engine then tries once more read-only); Write, every
// write. Each gives -1 and `err`; a write with `err` 0 takes nothing and
// gives no number.
class FailingFileCalls {
public:
    enum class Call { Open, OpenForWriting, Write };
    FailingFileCalls(Call call, const QString &suffix, int err);
    ~FailingFileCalls();
    FailingFileCalls(const FailingFileCalls &) = delete;
    FailingFileCalls &operator=(const FailingFileCalls &) = delete;
    // How many calls failed.
    int failures() const;
};

} // namespace TestSupport
