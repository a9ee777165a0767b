#pragma once

// Window positions and sizes come in twips (1/1440 inch). Screens are laid
// out at 96 dots per inch, 15 twips to the pixel, whatever the monitor's own
// density (Qt scales for that).
namespace Twips {

constexpr double PerPixel = 15.0;

int toPixels(double twips);
double fromPixels(double pixels);

} // namespace Twips
