/*
 * Sorts the kept error number into disk-full or read-only cases and words it, or else gives what
 * was seen.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <cstring>

bool FileError::diskFull() const { return code == ENOSPC || code == EDQUOT; }

bool FileError::readOnly() const { return code == EACCES || code == EPERM || code == EROFS || code == ETXTBSY; }

QString FileError::reason() const { return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : seen; }
