#pragma once
// The chart calculator: one object per chart (a person or a moment). It owns
// its birth record and turns it into a sidereal chart with Calculate; every
// other operation reads what the last Calculate stored.
//
// The class is large; its operations are grouped below by concern, each
// group implemented in its own clsPlanets_*.cpp file.
#include "platform/Database.h"

#include <QDate>
#include <QDateTime>
#include <QtGlobal>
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
    // Computes the chart of the held record: local time to UT, positions,
    // ayanamsha, houses, panchanga and divisional charts. The record ends
    // at its own local date and time again.
    void Calculate();

    // The held birth record; a new empty one is made on first use.
    ::clsPerson &clsPerson();
    void setClsPerson(std::shared_ptr<::clsPerson> person);

    // Keeps the text database for the look-ups and hands the records
    // database to the held record.
    void setTextDB(DatabasePtr textDB, DatabasePtr recordsDB);
    DatabasePtr GetTxtDB() const;

    // Copies the moment and the place (with the hemisphere letters) into
    // the other calculator's record; its settings and tables stay its own.
    void CopySettingTo(clsPlanets &other);
    void SetBirthDate(const QDateTime &d);

    // The longitude table, index 0 to 26: 0 the lagna (house mid-point 0),
    // 1 to 12 the bodies by PlanetIndex, 13 the ayanamsha in use, 14 to 25
    // the bodies one hour later. Other indexes throw SubscriptError.
    double LysPlnt(int i) const;
    void setLysPlnt(int i, double value);
    QVariant PlanetLongi(int i) const;
    void setPlanetLongi(int i, const QVariant &value);

    // Init/AyanType, read from the settings store at every call.
    int AyanType() const;
    void setAyanType(int value);
    // This calculator's node mode (1 mean, 2 true); read from the settings
    // store once, at creation.
    int RahuKetuMode() const;
    void setRahuKetuMode(int value);
    // Settings/CalcMangMod and Settings/CalcVarMod, read once and cached.
    int CalcModmanglik();
    void setCalcModmanglik(int value);
    int CalcModVarna();
    void setCalcModVarna(int value);
    qint16 Langflag() const;
    void setLangflag(qint16 value);
    double Latitude();

    // =====================================================================
    // Ephemeris positions and ayanamsha (clsPlanets_Ephemeris.cpp)
    // =====================================================================
    // True when body p (0 to 13) moves backwards over the coming hour.
    bool RetroGrade(int p) const;
    // Degrees per hour over the coming hour; for the lagna (p = 0) from a
    // copy of the chart one hour later.
    double PlanetSpeed(int p);
    // Stores the Lahiri ayanamsha of the moment at entry 13.
    void LysAyan();
    // The library's Krishnamurti ayanamsha of the moment.
    double KPAyanVal() const;

    // =====================================================================
    // Day number and panchanga values (clsPlanets_Panchanga.cpp)
    // =====================================================================
    // Of the last Calculate: tithi 1 to 30, pada of the Moon 1 to 4.
    int Tithi() const;
    int Pada() const;
    int NakPada() const;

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
    friend struct clsPlanetsProbe; // tests read the time values and run single steps

    void DoCalculate();
    // x less its whole part truncated towards zero (-2.75 gives -0.75).
    static double Frac(double x);
    static void checkIndex(int i, int size);
    // Renews the sign and degree stores at every Calculate (Signs section).
    void RenewDerivedCaches();

    std::shared_ptr<::clsPerson> m_person;
    DatabasePtr m_textDB;
    int m_nodeMode = 1;
    int m_calcModManglik = 0; // 0: not read yet
    int m_calcModVarna = 0;
    qint16 m_langFlag = 0;
    std::array<double, 27> m_lon{}; // the longitude table
    std::unique_ptr<clsVakya> m_vakya;

    // The moment of the last Calculate in UT, as the library sees it (an
    // hour of 24 stays on its date), and the time values derived from it.
    int m_utYear = 0;
    int m_utMonth = 0;
    int m_utDay = 0;
    double m_utHour = 0;
    double m_dayNumber = 0;
    double m_dayFraction = 0;     // (UT - 12) / 24
    double m_julianCenturies = 0; // T, from 1900 January 0.5
    QDate m_localDate;            // the record's local date after Calculate
    double m_geoLat = 0;          // degrees, north positive
    double m_geoLong = 0;         // degrees, east positive

    // Day number and panchanga values (clsPlanets_Panchanga.cpp).
    // Days of the date from a fixed origin: Julian day at 0h less 1720994.5.
    static double LysDayNumber(double d, double m, double y);
    void LysPanchang();
    int m_tithi = 0;
    int m_yoga = 0;
    int m_pada = 0;

    // Until the houses and divisional-chart sections land, their steps are
    // declared here and stubbed in clsPlanets_Stubs.cpp; they move to their
    // own sections then.
    void CalcBhavas();
    void CalcVargaTable();

    // =====================================================================
    // Ephemeris and ayanamsha state
    // =====================================================================
    void CalcEphemerisPositions();
    void CalcPositionsNextHour();
    static QString StripNull(QString &text);
    void ApplyAyanamsha();
    void SubtractAyanamsa(double a);
    double SweAyanamsa(int mode) const;
    double CurrentAyanamsha(int type);
    // Copies the traditional positions into the table (not called in a search).
    void CalcVakyaPositions();
    // Writes the tropical positions of UT hour h of the UT date from `first`.
    void StoreLibraryPositions(double hour, int first);

    std::array<double, 14> m_sweCusps{};  // the library's house cusps
    std::array<double, 11> m_sweAngles{}; // the library's angles
    std::array<double, 14> m_kpCusps{};   // cusps in the Krishnamurti zodiac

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
