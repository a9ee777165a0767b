#pragma once
// The chart calculator: one object per chart (a person or a moment). It owns
// its birth record and turns it into a sidereal chart with Calculate; every
// other operation reads what the last Calculate stored.
//
// The class is large; its operations are grouped below by concern, each
// group implemented in its own clsPlanets_*.cpp file.
#include "platform/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

class clsPerson;
class clsVakya;

class clsPlanets {
public:
    clsPlanets();
    ~clsPlanets();
    clsPlanets(const clsPlanets &) = delete;
    clsPlanets &operator=(const clsPlanets &) = delete;

    // =====================================================================
    // Core: record, settings, longitude table, calculation pipeline
    // (clsPlanets.cpp)
    // =====================================================================


    // =====================================================================
    // Ephemeris positions and ayanamsha (clsPlanets_Ephemeris.cpp)
    // =====================================================================


    // =====================================================================
    // Day number and panchanga values (clsPlanets_Panchanga.cpp)
    // =====================================================================


    // =====================================================================
    // Houses and lagna (clsPlanets_Houses.cpp)
    // =====================================================================


    // =====================================================================
    // Divisional charts (clsPlanets_Varga.cpp)
    // =====================================================================


    // =====================================================================
    // Text lookups (clsPlanets_Texts.cpp)
    // =====================================================================


    // =====================================================================
    // Names in the report language (clsPlanets_Names.cpp)
    // =====================================================================


    // =====================================================================
    // Date, angle and number formatting (clsPlanets_Format.cpp)
    // =====================================================================


    // =====================================================================
    // Signs, houses and lords (clsPlanets_Signs.cpp)
    // =====================================================================


    // =====================================================================
    // Nakshatras, tithis, karanas and yogas (clsPlanets_Nakshatra.cpp)
    // =====================================================================


    // =====================================================================
    // Calendar values: Vikrami month, half-year, weekday lords
    // (clsPlanets_Calendar.cpp)
    // =====================================================================


    // =====================================================================
    // Divisional lords and special points (clsPlanets_VargaLords.cpp)
    // =====================================================================


    // =====================================================================
    // Day length, the Sun's entries, date arithmetic, sunrise and sunset,
    // divisions of the day (clsPlanets_Day.cpp)
    // =====================================================================


private:
    // =====================================================================
    // Core state
    // =====================================================================


    // =====================================================================
    // Ephemeris and ayanamsha state
    // =====================================================================


    // =====================================================================
    // Houses and divisional chart state
    // =====================================================================


    // =====================================================================
    // Name stores and text state
    // =====================================================================


    // =====================================================================
    // Derived-value caches (signs, degrees, nakshatras, calendar)
    // =====================================================================


    // =====================================================================
    // Day-division caches (sunrise, sunset)
    // =====================================================================


};
