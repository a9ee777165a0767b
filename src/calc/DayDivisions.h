#pragma once
// Divisions of the day and night built on sunrise and sunset: horas,
// chowgadiyas, rahu kaal and the inauspicious eighths of the day.
//
// Sunrise and sunset come in hh.mm (6.25 is 06:25); hora starts are hh.mm
// too; every other time here is decimal hours (6.5 is 06:30). Weekdays are
// 1 Sunday to 7 Saturday; any other weekday has base 0.
namespace DayDivisions {

// hh.mm to decimal hours: 6.30 gives 6.5.
double MinToDec(double hhmm);

int DayBase(int weekday);         // first day chowgadiya and first hora
int NightBase(int weekday);       // first night chowgadiya
int RahuKaalEighth(int weekday);  // 1 to 8
int EvilEighth(int kind, int weekday); // kind 1 gulika, 2 ardhaprahara, 3 yamakantaka, 4 mrityu; 0 otherwise

// Kind 1 to 7 (Udveg, Chara, Laabh, Amrit, Kaal, Shubh, Rog) of chowgadiya
// n: 1 to 8 by day, 9 to 16 by night.
int ChogadiyaType(int n, int weekday);
// Hora n of the day counted from sunrise (it runs on into the next day):
// 1 Sun, 2 Venus, 3 Mercury, 4 Moon, 5 Saturn, 6 Jupiter, 7 Mars.
int HoraType(int n, int weekday);

struct Day {
    double sunrise = 0; // hh.mm
    double sunset = 0;  // hh.mm
    double dayLength() const;   // decimal hours
    double nightLength() const; // sunset to the next sunrise, decimal hours
    double eighth() const;      // one eighth of the day
};

double ChogadiyaSpan(const Day &day, int n);  // 0 above 16
double ChogadiyaStart(const Day &day, int n); // 0 above 16
double HoraStart(const Day &day, int n);      // hh.mm
double RahuKaalStart(const Day &day, int weekday);
double EvilMuhurthaStart(const Day &day, int kind, int weekday);

} // namespace DayDivisions
