#pragma once
// The chart calculator: one object per chart (a person or a moment). It owns
// its birth record and turns it into a sidereal chart with Calculate; every
// other operation reads what the last Calculate stored.
//
// The class is large; its operations are grouped below by concern, each
// group implemented in its own clsPlanets_*.cpp file.
#include "calc/DayDivisions.h"
#include "calc/PlanetIndex.h"
#include "calc/TextTableKind.h"
#include "calc/Varga.h"
#include "platform/Database.h"
#include "records/Place.h"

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
    // Only the part of Calculate that the lagna depends on, for searches
    // that follow the lagna through many moments: the record's moment, the
    // ayanamsha and the houses come out exactly as from Calculate, while
    // the planets, the panchanga and the divisional charts are left as they
    // were. Nothing but the lagna, the houses and the record may be read.
    void CalculateLagna();

    // What a run of calculations at one place reads once instead of at every
    // moment: the record's time zone, time correction and place, and the
    // ayanamsha settings. Taken from the record and the settings store as
    // they stand.
    struct RulesBasis {
        Place place;           // where every moment of the basis is
        double correction = 0; // the place's time correction, in hours
        int ayanType = 1;
        double customAyanamsha = 0; // read only for AyanType 13
        // The library's sidereal mode is set at the first calculation with
        // the Krishnamurti ayanamsha; a basis serves one thread.
        bool siderealModeSet = false;
    };
    RulesBasis ReadRulesBasis();
    // Only what the muhurtha rules read, for a search's many samples at the
    // place of `basis`: the record's moment, the lagna and the houses, the
    // Sun to Ketu, the ayanamsha in use and the panchanga come out exactly as
    // from Calculate. Uranus to Pluto, the positions an hour later (speed,
    // retrograde, direction), the KP cusps and the divisional charts are left
    // as they were and must not be read.
    void CalculateForRules(RulesBasis &basis);
    // CalculateLagna at the place and settings of `basis`, for a search that
    // follows the lagna of one place through many moments.
    void CalculateLagna(RulesBasis &basis);
    // The lagna and the Sun at `minute` (0 to 1440) of the local `date`, at
    // the place and settings of `basis`, as CalculateLagna and Calculate give
    // them, for a search that walks through the minutes of a date. The
    // record is neither read nor moved; nothing else of the chart may be read.
    double LagnaAt(RulesBasis &basis, const QDate &date, int minute);
    double SunAt(RulesBasis &basis, const QDate &date, int minute);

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
    // The name of the ayanamsha in use (table CNVT, category AyanName).
    QString AyanamshName() const;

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

    // House mid-point i (0 to 12): 0 is the lagna, 12 repeats it.
    QVariant BhavMid(int i) const;
    // House beginning i (0 to 12): the sandhi before mid-point i.
    QVariant BhavBegin(int i) const;
    // KP cusp i (0 to 13): 0 the lagna in the Krishnamurti zodiac (not
    // brought into 0 to 360), 1 to 12 the library's Placidus cusps.
    double KPHouse(int i) const;
    // Obliquity (degrees) and local sidereal time (hours) of the last Calculate.
    QVariant Obliq() const;
    QVariant SidrealTime() const;


    // =====================================================================
    // Divisional charts (clsPlanets_Varga.cpp)
    // =====================================================================

    // The sign (1 to 12) of body p (0 to 13, 0 the lagna) in divisional
    // chart v (VargaIndex 0 to 17); empty for row 13, chart 0 and before
    // the first Calculate. Other indexes throw SubscriptError.
    QVariant PrediVarga(int p, int v) const;


    // =====================================================================
    // Text lookups (clsPlanets_Texts.cpp)
    // =====================================================================
    // Lookups in the held text database (see TextLookup). A missing row is
    // reported once and gives an empty value.
    QVariant GetTextBetween(const QString &table, const QVariant &head, const QString &category) const;
    QVariant GetHeadValue(int kind, const QVariant &head, const QString &category) const;
    QVariant GetConjText(const QVariant &head) const;
    QString GetGenText(const QString &key) const;

    // =====================================================================
    // Names in the report language (clsPlanets_Names.cpp)
    // =====================================================================
    // Names are CNVT lookups; signs, nakshatras and the full and short
    // planet names are kept once read. PlanetName also checks that the data
    // file carries the standard abbreviations and ends the program if not.
    QVariant PlanetName(int p);
    QVariant PlanetNameEng(int p) const;
    QVariant PlanetNameFull(int p);
    QVariant PlanetNameFullEng(int p) const;
    QVariant PlanetNameSmall(int p);
    QVariant ConvertRashi(double x);
    QVariant PlanetRashiName(int p);
    QVariant RashiName();
    QVariant ConvertRashiEng(double x) const;
    QVariant SunSignEngByNumber(int n) const;
    QVariant PlanetRashiNameEngSmall(int n) const;
    QString GetNakshatraName(double x);
    QVariant GetNakLordName(int n) const;
    QVariant NakLordName(double x) const;
    QString GetTithiName(const QString &t) const;
    QVariant TithiName() const;
    QVariant YogaName() const;
    QString ConvertYoga(double x) const;
    QVariant KaranName() const;
    QString GetDayName(int w) const;
    QString ConvertDayEng(const QVariant &d) const;
    QString GetMonthNameByNum(int m) const;
    QString GetMonthNameByNumEng(int m) const;
    QString GetRomanNumeral(int n) const;
    QVariant FindSunSign();
    QVariant FindSunSignEng();
    QVariant FindFirstLetters(const QVariant &key) const;

    // =====================================================================
    // Date, angle and number formatting (clsPlanets_Format.cpp)
    // =====================================================================
    double ConvertDateToNum(const QDate &date) const;
    QString ConvertDateToText(const QDate &date) const;
    QString ConvertDateToTextEng(const QDate &date) const;
    QVariant ConvertToDegNoVal(double longitude);
    QString ConvertValNoDeg(double longitude) const;
    QString ConvertValNoDegNoSec(double longitude) const;
    QString DecToDeg(double x) const;
    double DegToDec(int degrees, int minutes, int seconds) const;
    double MinToDec(double x) const;
    double GetMin(double x) const;
    QVariant BhavMidName(int i);   // sign name of house mid-point i
    QVariant BhavBeginName(int i); // sign name of house beginning i

    // =====================================================================
    // Signs, houses and lords (clsPlanets_Signs.cpp)
    // =====================================================================
    // Signs 1 to 12 and houses counted from the lagna, from the longitudes of
    // the last Calculate. Lords are planet numbers; an empty value means no
    // lord. Indexes outside a table raise std::out_of_range.
    int PlanetSign(int p);
    int Sign(int p);
    int PlanetRashiNum(int p) const;
    int RashiNum() const;
    int GetSign(int p) const;
    double ConvertRashiNum(double x) const;
    int PlanetHouse(int p) const;
    QVariant SignLord(double s) const;
    QVariant GetHouseLord(double s) const;
    QVariant GetRashiLordNum(int s) const;
    QVariant FindRashiLordNo(int s) const;
    QVariant PlanetRashiLordNum(double x) const;
    QVariant PlanetSignLord(int p);
    int SignOccupiedNum(int mode);
    int GetRashiElement(int s) const;
    int RashiClass(double s) const;
    QVariant HouseClass(double h) const;
    int FindPlanetDirection(int p) const;
    double KrishAmsha(int p);
    bool Combust(int p) const; // within the orb of the Sun, around the circle
    int AtmaKaraka() const;
    int AtmaKarakaSign();
    int FindAroodhaLagna();
    int FindUpaPadaLagna();

    // =====================================================================
    // Nakshatras, tithis, karanas and yogas (clsPlanets_Nakshatra.cpp)
    // =====================================================================
    int Nakshatra() const;                 // the Moon's, 1 to 27
    int NakshatraNum(double x) const;      // of a longitude
    int NakOf(int p) const;                // of body p; 0 is the lagna
    QVariant NakNamePlanet(int p) const;
    QVariant NakLordNum(int n) const;      // Vimshottari lord; empty outside 1 to 27
    bool PlanetINNakof(int p, int q) const;
    int NakPadaNum(double x) const;
    int NakPadaPlanet(int p) const;
    int Nak28GetNakshatra() const;
    int GetTaraNum(int a, int b) const;
    double TithiValue() const;             // Moon minus Sun in [0, 360)
    int TithiShuklaKrishna(int t) const;
    int GetTithiType(int t) const;
    int KaranNumber() const;
    int YogaNumber() const;
    QVariant FindYoga(const QVariant &n) const;
    QVariant AssignGana(const QVariant &x) const;
    QVariant AssignNadi(const QVariant &x) const;
    QString Direction(int p);              // the motion word of body p

    // =====================================================================
    // Calendar values: Vikrami month, half-year, weekday lords
    // (clsPlanets_Calendar.cpp)
    // =====================================================================
    // The month of the Sun's sign. In an intercalary lunar month that is
    // already the month it comes before, whose name the almanacs give it, so
    // `moment` changes nothing; IsIntercalaryMonth tells such a month apart.
    int VikramiMonth(double angle, const QDateTime &moment) const;
    // Whether `moment` lies in a lunar month, new moon to new moon, in which
    // the Sun enters no sign (counted with this chart's ayanamsha). The
    // moment is placed by its distance from the last calculated one; false
    // before the first calculation.
    bool IsIntercalaryMonth(const QDateTime &moment) const;
    // The moment of the last calculation as a Julian day in universal time;
    // 0 before the first.
    double JulianDayUT() const;
    QString GetVikramiMonth(int m) const;
    int GetSunAyan() const;               // 1 uttarayana, 2 dakshinayana
    int WeekDayLord();
    QVariant WeekDayLordOfDay(int d) const; // empty outside 1 to 7
    int WeekDayLordFromDay(int d) const;    // 0 outside 1 to 7

    // =====================================================================
    // Divisional lords and special points (clsPlanets_VargaLords.cpp)
    // =====================================================================
    // Lords are planet numbers 1 to 7, 0 for none.
    int HoraLord(int p);
    int DrekkanaLord(int p);
    int ChaturthamshLord(int p);
    int PanchamAmshLord(int p);
    int SastamshLord(int p);
    int VarAshtamamshaLord(int p);
    int NavamshLord(int p) const;
    bool SashtiAmshaBenefic(int p);
    int NavamshSign(int p) const;
    int Decanate() const;
    // From the divisional table of the last Calculate (an empty entry: 0).
    int SaptamshaLord(int p) const;
    int DashamamshaLord(int p) const;
    int EkaDashamAmshaLord(int p) const;
    int DwaDashamamshaLord(int p) const;
    int PlanetInNavamsha(int p) const;
    bool PlanetVargottama(int p) const;
    int PlanetGopuramsa(int p) const; // charts keeping the rasi sign; 0 for 14 to 16
    int KarakamsaLagna() const;

    // =====================================================================
    // Day length, the Sun's entries, date arithmetic, sunrise and sunset,
    // divisions of the day (clsPlanets_Day.cpp)
    // =====================================================================

    // True when the record's time lies strictly between sunrise and sunset.
    bool DayBirth();
    // Sunset less sunrise, decimal hours.
    double DayDuration();
    // Weekday (1 Sunday) of the Sun's entry into its present sign, and of
    // its last entry into sidereal Aries.
    int FirstDayOfMonth();
    int FirstDayOfYear();
    // Days of the month (0 for a month outside 1 to 12).
    int MaxDayInMonth(int month, int year) const;
    // Local-time correction of the place: minutes of time with the seconds
    // as two decimals (21 minutes 12 seconds read 21.12).
    double LTCorrection();
    void AddDaysToDOB(qint16 n);
    // Adds the whole part of number intervals ("yyyy", "q", "m", "d", "y",
    // "w", "ww", "h", "n", "s"); another interval throws ConversionError.
    QDateTime DateAddEx(const QString &interval, double number, const QDateTime &date) const;
    // Adds x units (1 years, 3 days, 4 hours, 5 minutes, 6 seconds), each
    // fraction carried down to the next smaller unit; other units add nothing.
    QDateTime AddDecValToDate(const QDateTime &date, double x, int unit) const;

    // Sunrise and sunset of the record's date, hh.mm (6.25 is 06:25),
    // worked out once and kept; the night's length in decimal hours.
    double SunRiseTime();
    double SunSetTime();
    double NightDuration();
    // Chowgadiyas: periods 1 to 8 by day, 9 to 16 by night; kinds 1 to 7
    // (Udveg, Chara, Laabh, Amrit, Kaal, Shubh, Rog). Starts and spans are
    // decimal hours, 0 above 16.
    int GetChogadiyaType(int n, int weekday) const;
    double GetChogadiyaSpan(int n);
    double GetChogadiyaStart(int n);
    QString GetChowGadiyaName(int n) const;
    // Horas: start of hora n in hh.mm; its lord 1 to 7 in the hora order
    // (Sun, Venus, Mercury, Moon, Saturn, Jupiter, Mars).
    double GetHoraStart(int n);
    int GetHoraType(int n, int weekday) const;
    QString GetHoraName(int n) const;
    int GetDayHora(int n) const;
    // Rahu kaal and the inauspicious eighths of the day (kind 1 gulika,
    // 2 ardhaprahara, 3 yamakantaka, 4 mrityu), decimal hours.
    double GetRahuKaalSpanToday();
    double GetRahuKaalStartToday();
    double GetEvilMuhurthaStart(int kind);
    double GetMuhurthaLength();

    // =====================================================================
    // Chart analysis: dignities, relations, sign and degree aspects, orbs
    // and speeds (clsPlanets_Dignities.cpp)
    // =====================================================================
    // Planets 1 to 9 by PlanetIndex. The sign tests read the planet's sign
    // first, so a number outside the longitude table throws SubscriptError;
    // other numbers answer false.
    bool Exalted(int p) const;
    bool Debilitated(int p) const;
    bool InOwnHouse(int p) const; // Mercury owns only Gemini here
    // Planets 1 to 7 by longitude; false for others without reading one.
    bool IsMoolTrikona(int p) const;
    // Class by degree: the CNVT text (category EXALTCLASS) of "Exalted",
    // "Mooltrikona", "Own House", "Debilitated" or, for none, "-"; and the
    // short English word "Exalt", "Mool", "Own", "Debi" or "".
    QVariant ExaltClass(int p) const;
    QVariant ExaltClassEng(int p) const;
    bool InFriendHouse(int p) const;
    bool InEnemyHouse(int p) const;
    bool InSamaHouse(int p) const;
    // In the sign of a great friend or enemy: the compound relation with
    // the lord of the sign the planet stands in.
    bool InAdhiMitraHouse(int p) const;
    bool InAdhiSatruHouse(int p) const;
    // True when p2 is listed as p1's enemy, otherwise empty (never false).
    QVariant IsPlanetEnemy(int p1, int p2) const;

    // Relations in whole signs. Members that read the sign cache throw
    // SubscriptError outside 0 to 13, the others outside 0 to 26.
    // The traditional number (Sun 1, Moon 2, Mars 3, Mercury 4, Jupiter 5,
    // Venus 6, Saturn 7) of the lord of the Moon's sign.
    qint16 GrahaMaitriNo() const;
    // How p1 regards p2 by nature: 1 friend, 2 neutral, 3 enemy. p2 is
    // matched as text in p1's section of the relation text, as a number
    // ("4") or a token ("P4"). CalcDomainError when p1 has no section or
    // p2 is not found in it.
    int GrahaRelation(const QVariant &p1, const QVariant &p2) const;
    bool WithEnemy(int p) const;
    // Body a aspects the sign of body t: IfPlanetAspects for a = 1 to 9,
    // CheckIfPlanetAspects for a = 1 to 7 (the nodes never aspect).
    bool IfPlanetAspects(int t, int a);
    bool CheckIfPlanetAspects(int t, int a);
    // True when an enemy of p (IsPlanetEnemy) aspects p's sign, else empty.
    QVariant AspectedByEnemy(int p);
    // Planet p, with its own aspects, aspects the sign of a natural benefic
    // (Jupiter, Venus, Moon, Mercury) or malefic (Saturn, Sun, Mars).
    bool PlanetAspectedByNatBenefic(int p);
    bool PlanetAspectedByNatMalefic(int p);
    // Mars (4) or Saturn (6) aspects sign s, the aspects chosen by motion.
    bool CheckMaleficAspects(int m, int s);
    bool PlanetBenefic(int p) const;
    bool PlanetMalefic(int p) const;
    bool PlanetInSameSign(int p1, int p2);
    bool PlanetWithBenefic(int p);
    bool PlanetWithMalefic(int p);
    bool WithBenefic(int p);
    bool WithMalefic(int p);
    // The sign of p1 counted from the sign of p2 (or from the lagna's).
    bool PlanetInKendra(int p1, int p2);
    bool PlanetInTrikona(int p1, int p2);
    bool PlanetInTrika(int p1, int p2);
    bool PlanetInPanaphara(int p);
    bool PlanetInApoklima(int p);
    // The traditional number of 0 to 9 (a 16-bit value); any other number
    // comes back unchanged.
    QVariant PlanetSerialNumber(int p) const;

    // Relations in degrees. Orbs and speed points never fail: a body not
    // listed has 0 of each.
    double PlanetOrb(int p) const;
    double PlanetMutOrb(int p1, int p2) const;
    // 0 none, 1 conjunction, 2 square, 3 opposition, 4 trine, 5 sextile.
    int PlanetDegAspect(int p1, int p2) const;
    // The Western aspect code of an angle's absolute value ("CNJ", "SQU",
    // ...), empty when none holds; not reduced into the circle.
    QVariant FindRelation(const QVariant &angle) const;
    // Not the Sun, and within 15 degrees of it around the circle.
    bool WithinOrbOfSun(int p) const;
    int PlanetSpeedPoints(int p) const;
    bool PlanetIsFaster(int p1, int p2) const;
    bool PlanetIsSlower(int p1, int p2) const;
    // A tie gives p2.
    int PlanetGetFaster(int p1, int p2) const;
    int PlanetGetSlower(int p1, int p2) const;


    // =====================================================================
    // Chart analysis: ashtakavarga, further predicates, upagrahas
    // (clsPlanets_Ashtakavarga.cpp)
    // =====================================================================

    // Ashtakavarga. Entries are 16-bit integers; a write takes any number
    // or numeric text and throws ConversionError beyond 16 bits. Indexes
    // outside a table throw SubscriptError.
    // The working row, signs 0 to 12 (0 is never counted).
    QVariant Ashtak(int i) const;
    void setAshtak(int i, const QVariant &value);
    // Points per sign (0 to 13) summed over the tables of bodies 1 to 9.
    QVariant AshTotal(int i) const;
    void setAshTotal(int i, const QVariant &value);
    // Points of body p (0 to 10) in sign s (0 to 13).
    QVariant AshVarga(int p, int s) const;
    void setAshVarga(int p, int s, const QVariant &value);
    // Adds a point to the working row for each house i (1 to 12) whose flag
    // is exactly 1, counted from sign s; returns empty.
    QVariant AshComp(const std::array<QVariant, 12> &flags, const QVariant &s);
    // Builds the tables of bodies 0 to 8 from the signs of the last
    // Calculate, and the totals.
    void AshTable();

    // Strength and state predicates (clsPlanets_Predicates.cpp). Planets by
    // PlanetIndex; a sign given as a variant that holds no number matches
    // no sign. Members that take a planet answer False for a planet they
    // have no rule for, without reading a position.
    bool CheckIfExalted(int p, const QVariant &s) const;
    bool CheckIfDebi(int p, const QVariant &s) const;
    // Both of Mercury's signs count, and the outer planets' modern signs.
    bool CheckOwnHouse(int p, const QVariant &s) const;
    // s is the house of p's directional strength counted from sign r.
    bool CheckDigBala(int p, const QVariant &s, const QVariant &r) const;
    // Exalted, own sign or directional strength from the lagna's sign.
    bool CheckIfStrong(int p, const QVariant &s) const;
    // Within half a degree below the deepest exaltation (debilitation).
    bool CheckHighestExaltDeg(int p) const;
    bool CheckHighestDebiDeg(int p) const;
    // 1 in the Sun's hora, 7 in the Moon's; 0 outside signs 1 to 12.
    int CheckHora(int p);
    // |a - b| within p's combustion orb, not taken around the circle.
    bool CheckIfCombust(const QVariant &a, int p, const QVariant &b) const;
    // CNVT ASTA text of p's combustion by the Sun, with the wider orbs.
    QVariant AstaText(int p) const;
    // The lagna less than 180 degrees ahead of the Sun.
    bool CheckIfDay() const;
    // How many of the planets 1 to 7 stand in sign s.
    int CountPlanetInSign(int s);
    // Kept for its callers; computes nothing and returns empty.
    QVariant AgePeriodMethod2(const QVariant &unused) const;

    // Upagrahas (clsPlanets_Upagrahas.cpp), numbered 1 Dhuma to 9 Dhwaja
    // (arcs from the Sun), 10 Kala to 16 Gulika (the lagna at the end of an
    // eighth of the day or night of birth) and 17 Mandi (the lagna at a
    // ghati of the day or night). Longitudes are kept once worked out, 0
    // meaning not yet; Calculate leaves them, Mandi is never kept.
    double DhumaLongi();
    double VyatipataLongi();
    double PariveshaLongi();
    double IndraChapaLongi();
    double UpaketuLongi();
    double BhukampaLongi();
    double UlkaLongi();
    double BrahmadandaLongi();
    double DhwajaLongi();
    QVariant KalaBelaLong();
    QVariant ParidhiLong();
    QVariant MrityuLong();
    double ArdhaPraharLong();
    double YamaKantakaLong();
    double KodandaLong();
    double GulikaLong();
    QVariant MandiLong();
    // Gulika's sign with each sign closed at its end (30 gives 1).
    QVariant GulikaSign();
    // By number; 0 outside 1 to 17.
    double UpagrahaLongi(int n);
    int UpagrahaSign(int n);
    int UpagrahaNak(int n);
    int UpaNakPada(int n);
    // The lord (planet number) of upagrahas 1 to 5, 0 for the others.
    int UpagrahaLord(int n) const;
    // Full and short names (CNVT Upagrahas, UpagrahaSmall).
    QVariant UpagrahaName(int n) const;
    QVariant UpagrahaNameSmall(int n) const;
    // Settings/UpagrahaMode, read at every call: 1 counts the eighths from
    // the first, any other value from the start of the day or night.
    // Setting it forgets the eighth-part longitudes and the sunrise, sunset
    // and night length.
    int UpagrahaMode() const;
    void setUpagrahaMode(int value);


    // =====================================================================
    // Chart analysis: marriage-matching attributes, dashas and cycles
    // (clsPlanets_Matching.cpp)
    // =====================================================================
    // The classes of the Moon (and, for paya, the lagna) of the last
    // Calculate that marriage matching compares; names come from CNVT.
    // Outside a table a number is 0 and a name empty.
    int VarnaNo();     // by the scheme of CalcModVarna (1, else 2)
    QVariant Varna();  // empty unless CalcModVarna is 1 or 2
    int VasyaNo() const;
    QVariant Vasya() const;
    QVariant YoniNo() const;   // 1 to 14 as a double
    QVariant YoniName() const; // looked up by the nakshatra itself
    // Gana of nakshatra n; an n of 0 stands for the Moon's and is replaced
    // by it in the caller's variable.
    int Gana(qint16 &n) const;
    QVariant NadiNo() const;
    QVariant NadiPada() const;
    QVariant RajjuType() const;
    QVariant Rajju() const;
    QVariant Tatwa() const;
    QVariant Vihag() const;
    QVariant Paya() const;

    // Dashas and cycles (clsPlanets_Dashas.cpp). Periods k run 1 (Ketu) to
    // 9 (Mercury) in the Vimshottari order.
    int GetVimSotPlanetLord(int k) const;       // 0 outside 1 to 9
    QVariant GetVimSotPeriods(int p) const;     // years of body p; empty for others
    // Names and years of the periods from CNVT ("X1-", "LysY1"), kept once
    // read for the life of the calculator; k outside 0 to 10 throws
    // SubscriptError.
    QVariant VimName(qint16 k);
    QVariant VimPeriod(qint16 k);
    // Years of the birth period still to run, with the Moon as calculated
    // and with the Moon in the Krishnamurti zodiac.
    double VimBalAtBirth();
    double VimBalAtBirthKP();
    QVariant MuddaCycleNo(qint16 k) const;      // days; empty outside 1 to 9
    QVariant TriPeriod(qint16 k) const;         // years; empty outside 1 to 9
    // The Mudda name of period i (read as a whole number, 0 to 10), kept
    // once read; the Yogini names are read at every call.
    QVariant MuddaCycleName(const QVariant &i);
    QVariant YogiCycleName(int n) const;
    QVariant YogiCycleLordName(int n) const;



private:
    // =====================================================================
    // Core state
    // =====================================================================
    friend struct clsPlanetsProbe; // tests read the time values and run single steps

    // How much of the chart a calculation computes.
    // LagnaAlone: the lagna without the houses, for the minutes of a date.
    enum class Scope { Whole, Rules, Lagna, LagnaAlone, Sun };
    // The record's moment, at the place and settings of `basis` or, without
    // one, as the record and the settings store hold them now.
    void DoCalculate(Scope scope, RulesBasis *basis = nullptr);
    // The pipeline from the record's local date and hours (on the clock, as
    // hours and minutes over 60) at the place and settings of `basis`.
    // `moveRecord` false leaves the record where it was.
    void Compute(Scope scope, RulesBasis &basis, QDate date, double localHours, bool moveRecord = true);
    // The Krishnamurti ayanamsha's sidereal mode, set at the first
    // calculation of a basis and then kept.
    void SetSiderealModeOnce(RulesBasis &basis);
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


    // =====================================================================
    // Ephemeris and ayanamsha state
    // =====================================================================
    void CalcEphemerisPositions();
    void CalcPositionsNextHour();
    static QString StripNull(QString &text);
    // Makes entries 1 to `lastEntry` sidereal, those the calculation wrote.
    void ApplyAyanamsha(const RulesBasis &basis, int lastEntry);
    void SubtractAyanamsa(double a, int lastEntry);
    // With `setMode` false the library's sidereal mode is taken as it stands.
    double SweAyanamsa(int mode, bool setMode = true) const;
    double CurrentAyanamsha(const RulesBasis &basis);
    // Copies the traditional positions into the table (not called in a search).
    void CalcVakyaPositions();
    // Writes the tropical positions of UT hour h of the UT date from `first`:
    // every body and both nodes asked (the node mode's stored), or only the
    // bodies the rules read.
    enum class Bodies { All, ForRules, Sun };
    void StoreLibraryPositions(double hour, int first, Bodies bodies = Bodies::All);

    std::array<double, 14> m_sweCusps{};  // the library's house cusps
    std::array<double, 11> m_sweAngles{}; // the library's angles
    std::array<double, 14> m_kpCusps{};   // cusps in the Krishnamurti zodiac

    // =====================================================================
    // Houses and divisional chart state
    // =====================================================================

    void CalcBhavas(bool withKP = true);
    // Sets the sidereal time of the moment and gives the ascendant and the
    // midheaven that the houses start from.
    struct Angles {
        double asc = 0;
        double mc = 0;
    };
    Angles CalcAngles();
    // The lagna entry alone, as CalcBhavas gives it; the houses are left.
    void CalcLagnaAlone();
    double LysAscendant(double st, double lat) const;
    std::array<double, 13> m_bhavMid{};
    std::array<double, 13> m_bhavBegin{};
    double m_obliquity = 0;
    double m_siderealTime = 0; // hours
    double m_bhavAyan = 0;     // the ayanamsha the houses were taken with

    void CalcVargaTable();
    Varga::Record m_vargaRecord{};
    // Sign of body p (0 to 13) in chart v (0 to 17); 0 is empty.
    std::array<std::array<qint16, 18>, 14> m_vargaTable{};


    // =====================================================================
    // Name stores and text state
    // =====================================================================
    QString FormatDegLong(double x) const;
    QString FormatDegShort(double x) const;
    QVariant cnvt(const QVariant &head, const QString &category) const;

    // Name stores: an empty entry has not been read yet. They outlive
    // calculations and a new text database.
    std::array<QVariant, 14> m_signNames;
    std::array<QString, 29> m_nakshatraNames;
    std::array<QVariant, 14> m_planetAbbrevs;
    std::array<QVariant, 14> m_planetFullNames;
    std::array<QVariant, 14> m_planetShortNames;
    QString m_directWord;
    QString m_retroWord;

    // =====================================================================
    // Derived-value caches (signs, degrees, nakshatras, calendar)
    // =====================================================================
    // Signs and degrees within the sign by body, 0 meaning not worked out;
    // emptied by RenewDerivedCaches at every Calculate.
    std::array<int, 14> m_signStore{};
    std::array<double, 27> m_degreeStore{};

    // =====================================================================
    // Day-division caches (sunrise, sunset)
    // =====================================================================

    // Sunrise or sunset (hh.mm) of the record's date.
    double horizonCrossing(bool sunset);
    DayDivisions::Day dayOfBirth();
    double m_sunRise = 0; // 0: not worked out yet
    double m_sunSet = 0;
    double m_nightLength = 0;



    // =====================================================================
    // Chart-analysis state: dignities and relations
    // =====================================================================


    // =====================================================================
    // Chart-analysis state: ashtakavarga and upagrahas
    // =====================================================================
    // Ashtakavarga tables; all 0 until built, kept across calculations.
    std::array<qint16, 13> m_ashtak{};
    std::array<std::array<qint16, 14>, 11> m_ashVarga{};
    std::array<qint16, 14> m_ashTotal{};

    // The lagna of the record's place at hour t (decimal, may pass 24) of
    // the record's date moved by `days`, from a second calculator.
    double LagnaAtHour(double t, int days = 0);
    // The day or night of birth: its start (decimal hours of its own date,
    // `days` from the record's), length and weekday (1 Sunday).
    struct PartOfBirth {
        bool byDay = false;
        double start = 0;
        double length = 0;
        int weekday = 1;
        int days = 0;
    };
    PartOfBirth UpaPartOfBirth();
    // The lagna at the end of eighth DayPart of the day (by day) or
    // NightPart of the night, counted from the weekday's lord.
    QVariant UpaTimeLongi(int dayPart, int nightPart);
    double EighthPartLongi(int n);
    // Longitudes of upagrahas 1 to 16 (index 0 unused), 0 not worked out.
    std::array<double, 17> m_upagraha{};


    // =====================================================================
    // Chart-analysis state: matching, dashas and cycles
    // =====================================================================
    // Period names and years by index 0 to 10; an empty name or 0 years has
    // not been read. Neither Calculate nor a new text database clears them.
    std::array<QString, 11> m_vimNames;
    std::array<qint16, 11> m_vimYears{};
    std::array<QString, 11> m_muddaNames;


};
