#include "calc/SweEphemeris.h"

#include "platform/Folders.h"

#include <swephexp.h>

namespace SweEphemeris {

void ensurePath()
{
    static const bool done = [] {
        const QByteArray path = Folders::ephemerisPath().toLocal8Bit();
        swe_set_ephe_path(path.constData());
        return true;
    }();
    (void)done;
}

} // namespace SweEphemeris
