#pragma once
// The program's global state: the open databases, the engine objects of the
// current search and the settings loaded at start. One user-interface thread
// uses them; nothing here locks.
#include "platform/Database.h"
#include "records/StyleTypes.h"

#include <QString>
#include <memory>

class clsPlanets;
class clsMuhurtha;
class clsGochara;
class clsIni;
class clsPDFExporter;
class clsPrintMaker;

// shared_ptr keeps the deleter with the object, so this unit needs only the
// declarations above while the owners live in the libraries that define them.
namespace Globals {

// The values of AppMode, each with its own navigation menu in the main
// window. The program sets only the muhurtha mode.
enum AppModeValue : int { HoroscopeMode = 1, MatchingMode = 2, MuhurthaMode = 3, VargaMode = 4 };

inline bool LoadDone = false;
inline DatabasePtr RecosDB;
inline DatabasePtr TextDB;
inline QString LangDir;
inline int AppMode = 0;
inline bool IsMarriage = false;

inline std::shared_ptr<clsPlanets> PersonPlanets;
inline std::shared_ptr<clsPlanets> BoyPlanets;
inline std::shared_ptr<clsPlanets> GirlPlanets;
inline std::shared_ptr<clsPlanets> SparePlanets;
inline std::shared_ptr<clsMuhurtha> CurrentMuhurtha; // created on first use
inline std::shared_ptr<clsGochara> SharedGochara;    // created on first use
inline std::shared_ptr<clsIni> IniFile;              // created on first use
inline std::shared_ptr<clsPDFExporter> PDFExporter;  // created on first use
inline std::shared_ptr<clsPrintMaker> PrintMaker;    // created on first use; lives to the end

inline PageColors CurPageColors;
inline KunColors CurKunColors;
inline ReportFontSettings ReportFonts;
inline LangSymbolCache LangSymbols;

inline bool MdiLoaded = false;
inline int PageNo = 0;
inline int MailKind = 0;
inline bool CancelOutput = false;

// Drops the engine objects of a search cycle (not RecosDB, PrintMaker, the
// colours or the fonts), so the next use creates new, empty ones.
void ReleaseSessionObjects();

// Drops everything, at the end of the program.
void ReleaseAll();

} // namespace Globals

// The "created on first use" globals: each returns the object, creating one
// when the variable holds none. Defined by the library that owns the type.
clsMuhurtha &CurrentMuhurtha();
clsGochara &SharedGochara();
clsIni &IniFile();
