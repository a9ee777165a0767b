#include "calc/SweEphemeris.h"

#include "platform/Folders.h"

#include <swephexp.h>

namespace SweEphemeris {

void ensurePath()
{
    thread_local bool done = false;
    if (done)
        return;
    static const QByteArray path = Folders::ephemerisPath().toLocal8Bit();
    swe_set_ephe_path(path.constData());
    done = true;
}

} // namespace SweEphemeris
