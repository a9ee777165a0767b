/*
 * Mounts a size-limited tmpfs on a temporary folder so one test can write into a full disk. fill()
 * takes every free byte with one filler file and release() shortens that file to hand a set amount
 * back, so both need a mounted disk. The destructor detaches the mount only when the constructor's
 * mount succeeded.
 */
#include "support/SmallDisk.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

namespace {
const char *const FillerName = "filler";
}

SmallDisk::SmallDisk(qint64 bytes, int inodes)
{
    if (!m_dir.isValid())
        return;
    // With the defaults, 512 KiB and no inode bound, the options read "size=524288,mode=0700".
    QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (inodes > 0)
        options += ",nr_inodes=" + QByteArray::number(inodes);
    // Any failure, such as lacking the right to mount, leaves m_mounted false.
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const QByteArray path = QFile::encodeName(filePath(QString::fromLatin1(FillerName)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    // A short write still counts as progress; the loop ends only when write fails, e.g. with
    // ENOSPC.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last partial block, byte by byte.
    while (::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
}

void SmallDisk::release(qint64 bytes)
{
    QFile filler(filePath(QString::fromLatin1(FillerName)));
    if (filler.exists())
        filler.resize(qMax<qint64>(0, filler.size() - bytes));
}

} // namespace TestSupport
