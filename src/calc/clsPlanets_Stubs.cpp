// Placeholders for steps that other sections of the calculator define; each
// goes when its section lands (a duplicate symbol at link time says so).
#include "calc/clsPlanets.h"

// Signs: the sign and degree stores are renewed here at each Calculate.
void clsPlanets::RenewDerivedCaches() {}
