#pragma once
// The bodies by their index in the chart calculator's longitude table, as
// every body-number argument of the calculator takes them.

namespace PlanetIndex {

enum Value : int {
    Lagna = 0,
    Sun = 1,
    Mercury = 2,
    Venus = 3,
    Mars = 4,
    Jupiter = 5,
    Saturn = 6,
    Moon = 7,
    Rahu = 8,
    Ketu = 9,
    Uranus = 10,
    Neptune = 11,
    Pluto = 12,
};

// The table's entry after the bodies: the ayanamsha in use. The bodies one
// hour later follow it.
inline constexpr int AyanamshaEntry = 13;

} // namespace PlanetIndex
