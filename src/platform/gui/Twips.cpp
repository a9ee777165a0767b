/*
 * Converts twips to whole pixels, rounded to nearest, and pixels back.
 */
#include "platform/gui/Twips.h"

#include <cmath>

namespace Twips {

int toPixels(double twips) { return int(std::lround(twips / PerPixel)); }

double fromPixels(double pixels) { return pixels * PerPixel; }

} // namespace Twips
