#pragma once
// A file written beside its target under a name that is the program's own
// (".NAME.velantor-part-XXXXXX") and put in the target's place only when
// whole. Nothing but such a file, made for that target, is ever removed as
// left over: a user's "NAME.backup" or ".NAME.notes1" beside it is theirs.
// A part file is locked while its write runs, so another write to the same
// target never takes it for one left over.
#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>

class PartFile {
public:
    explicit PartFile(const QString &target);
    // Removes the part file, and the journal a database engine made beside
    // it, unless it was committed.
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Creates the part file beside the target, open for writing; false with
    // the reason when it cannot be made. What an earlier write to the same
    // target left when it was cut off goes first.
    bool open(QString *error = nullptr);

    // The open part file, for a writer that takes a device; close it for a
    // writer that takes the name.
    QFileDevice &device() { return *m_file; }
    QString fileName() const { return m_file->fileName(); }
    QString target() const { return m_target; }

    // Flushes the part (when still open), puts it on the disk and renames it
    // over the target. On any failure the part is removed, the target left as
    // it was, and the result is false with the reason.
    bool commit(QString *error = nullptr);
    // Drops the part; the target is not touched.
    void discard();

    // The name pattern of the part files of `target`, for its folder.
    static QString templateFor(const QString &target);
    // True when `fileName` (a name, not a path) is a part file of `target`
    // or the journal of one.
    static bool isPartOf(const QString &fileName, const QString &target);
    // True when a running write holds the part file `path`.
    static bool isHeld(const QString &path);
    // Removes the part file `path` unless a running write holds it.
    static bool removeIfLeftOver(const QString &path);

    // For tests: a fault the disk would give when the part of a target is
    // put on the disk and renamed (an empty text is no fault).
    using CommitFault = std::function<QString(const QString &target)>;
    static void setCommitFault(CommitFault fault);

private:
    bool create(QString *error);
    void unlock();

    QString m_target;
    std::unique_ptr<QTemporaryFile> m_file;
    int m_lock = -1;
    bool m_done = false;
};
