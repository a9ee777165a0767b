// Placeholders for steps that other sections of the calculator define; each
// goes when its section lands (a duplicate symbol at link time says so).
#include "calc/clsPlanets.h"

// Houses and lagna.
void clsPlanets::CalcBhavas() {}

// Divisional charts.
void clsPlanets::CalcVargaTable() {}
