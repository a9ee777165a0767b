/*
 * Sets the ephemeris data path once per thread through a thread-local flag; endThread closes the
 * library's files and clears the flag, so the next call sets the path again.
 */
#include "calc/SweEphemeris.h"

#include "platform/Folders.h"

#include <swephexp.h>

namespace SweEphemeris {

namespace {

thread_local bool pathSet = false;

} // namespace

void ensurePath()
{
    if (pathSet)
        return;
    static const QByteArray path = Folders::ephemerisPath().toLocal8Bit();
    swe_set_ephe_path(path.constData());
    pathSet = true;
}

void endThread()
{
    swe_close();
    pathSet = false;
}

} // namespace SweEphemeris
