/*
 * Drops the global objects in two steps: a search's engine objects and loaded settings first,
 * then, at the end, the print maker and both databases.
 */
#include "records/Globals.h"

namespace Globals {

void ReleaseSessionObjects()
{
    PersonPlanets.reset();
    BoyPlanets.reset();
    GirlPlanets.reset();
    SparePlanets.reset();
    CurrentMuhurtha.reset();
    SharedGochara.reset();
    IniFile.reset();
    PDFExporter.reset();
    LangSymbols = LangSymbolCache{};
}

void ReleaseAll()
{
    ReleaseSessionObjects();
    PrintMaker.reset();
    TextDB.reset();
    RecosDB.reset();
}

} // namespace Globals
