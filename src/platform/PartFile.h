#pragma once
// A file written beside its target under a name that is the program's own
// (".NAME.velantor-part-XXXXXX") and put in the target's place only when
// whole. Nothing but such a file, made for that target, is ever removed as
// left over: a user's "NAME.backup" or ".NAME.notes1" beside it is theirs.
// A part file is locked while its write runs (platform/FileLock.h), so
// another write to the same target never takes it for one left over; where
// the file system gives no lock, no part is ever taken for a left-over.
#include "platform/FileError.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// The open part file as a device. Unbuffered: each write reaches the
// system at once, and a failed one keeps the system's error number.
class PartDevice : public QIODevice {
public:
    explicit PartDevice(int fd = -1, const QString &target = QString()) : m_fd(fd), m_target(target) {}
    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;
    // The first write that failed, or none.
    FileError writeError() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    int m_fd;
    QString m_target;
    FileError m_error;
};

class PartFile {
public:
    explicit PartFile(const QString &target);
    // Removes the part file, and the journal a database engine made beside
    // it, unless it was committed.
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Creates the part file beside the target, open for writing; false with
    // the cause when it cannot be made. What an earlier write to the same
    // target left when it was cut off goes first.
    bool open(FileError *error = nullptr);
    // True between a successful open() and commit() or discard().
    bool isOpen() const { return m_fd >= 0 && !m_done; }

    // The part file as a device, for a writer that takes one; a writer that
    // takes the name closes it first. Before open() or after a failure it
    // is a closed device that takes no bytes.
    PartDevice &device() { return *m_device; }
    // The part file's name; empty when none was made.
    QString fileName() const { return m_name; }
    QString target() const { return m_target; }

    // Writes all of `data` through the device.
    bool write(const QByteArray &data, FileError *error = nullptr);

    // Puts the part on the disk and renames it over the target. On any
    // failure (also of an earlier write through the device) the part is
    // removed, the target left as it was, and the result is false with the
    // cause.
    bool commit(FileError *error = nullptr);
    // Drops the part; the target is not touched.
    void discard();

    // The name pattern of the part files of `target`, for its folder.
    static QString templateFor(const QString &target);
    // True when `fileName` (a name, not a path) is a part file of `target`
    // or the journal of one.
    static bool isPartOf(const QString &fileName, const QString &target);
    // True when a running write may hold the part file `path`: its lock is
    // taken, or the file system gives no lock that could tell.
    static bool isHeld(const QString &path);
    // Removes the part file `path` when its lock can be taken: no running
    // write holds it. Where the file system gives no lock, nothing goes.
    static bool removeIfLeftOver(const QString &path);

    // For tests: the error number the disk would give when the part of a
    // target is put on the disk and renamed (0 is no fault).
    using CommitFault = std::function<int(const QString &target)>;
    static void setCommitFault(CommitFault fault);

    // For tests: a fault at one step of a write to a target, as the system
    // would give it: an error number, NoBytes for a call that fails and
    // gives no number (a write that takes nothing), or 0 for none.
    enum class Step { Make, Write, Sync, Rename, Close };
    static constexpr int NoBytes = -1;
    using StepFault = std::function<int(const QString &target, Step step)>;
    static void setStepFault(StepFault fault);
    // The fault put in for `step` of a write to `target`, or 0.
    static int faultAt(const QString &target, Step step);

private:
    bool create(FileError *error);
    void closeFile();

    QString m_target;
    // Why the target may not be replaced; empty when it may.
    QString m_refusal;
    QString m_name;
    int m_fd = -1;
    std::unique_ptr<PartDevice> m_device;
    bool m_done = false;
};
