#pragma once
// The tables of a language text database by number, as the lookups by kind
// take them.
namespace TextTableKind {

enum Value : int {
    CNVT = 1,
    YOGAS = 2,
    VPHALA = 3,
    MarMatch = 4,
    ASP = 5,
    FORTUNE = 6,
    YOGNAME = 7,
    Nakshatra = 8,
    Bhava = 9,
    Muhu = 10,
    Daily = 11,
    Transits = 12,
};

} // namespace TextTableKind
