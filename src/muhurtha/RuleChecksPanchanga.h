#pragma once
// The muhurtha rule checks that look at the panchanga (tithi, nakshatra,
// karana, weekday), the time of day and the calendar.
//
// Every check is a pure function of the values it is handed, so the engine
// gathers them from its working chart and the tests from a table. Ranges as
// the chart gives them: tithi 1..30 (15 full moon, 30 new moon), nakshatra
// 1..27, karana 1..11, weekday 1 Sunday .. 7 Saturday, sign 1..12 from Aries,
// direction 1..4 as clsPlanets::FindPlanetDirection gives it. A value outside
// its range answers false (or group / direction 0).
//
// Times: "decimal hours" is 13.5 for 13:30 (clsPerson::GetBirthDecimalTime);
// "hh.mm" is 13.30 for 13:30 (the sunrise helper GetSunRiseTime). A ghati is
// 24 minutes.

namespace MuhuRules {

// Tithi group 1..5: ((t - 1) mod 5) + 1 for t in 1..30, else 0. Group 4 is
// the rikta tithis (4, 9, 14, 19, 24, 29) of "RIKTABAD".
int GetTithiGroup(int tithi);

// The weekday yogas. n: the Moon's nakshatra (clsPlanets::Nakshatra),
// t: the tithi, w: the weekday. Types: 1 "SD", 10 "DP"/"DP2",
// 11 "TP"/"TP2", 12 "SSD"; any other type is false.
bool CheckYoga(int nakshatra, int tithi, int weekday, int type);

// Bhadra is the vishti karana (7 of the moving karanas). Vishti is itself
// the half-tithi that Bhadra names (the second half of tithis 4, 11, 18, 25,
// the first of 8, 15, 22, 29), so neither the tithi nor the clock's half of
// the day adds anything; the second form keeps the older call working.
bool CheckBhadra(int karana);
bool CheckBhadra(int karana, int tithi, bool firstHalf);

// Rahu kaal: the weekday's eighth of the daytime (Sunday 8th, Monday 2nd,
// Tuesday 7th, Wednesday 5th, Thursday 6th, Friday 4th, Saturday 3rd),
// its start included and its end excluded. The moment and the daytime are
// in hours from that day's sunrise; no daytime (zero or less) has none.
bool IsRahuKaal(int weekday, double hoursSinceSunrise, double daytimeHours);

// Disha shula of a weekday for a travel direction (1..4).
// "DISHASHULA" asks with direction 1.
bool IsDishaShula(int weekday, int direction);

// The Moon's direction a (FindPlanetDirection of the Moon) against the
// direction of travel b: good when the Moon stands ahead (a = b) or on the
// right hand; on the left or behind it is not. "MDIR" asks with b = 1 (east),
// so it is present with the Moon in the east (1) or the south (4).
bool IsMoonDirGood(int a, int b);

// Tara bala: counts from the natal nakshatra to the one now, both included;
// the even taras (count mod 9 in 0, 2, 4, 6, 8) are good.
bool IsTaraGood(int natalNakshatra, int nakshatraNow);

// Panchak: the Moon in nakshatras 23..27.
bool IsPanchak(int nakshatra);

// Chandra bala: true (bad) when the Moon's sign now is the 6th, 8th or 12th
// counted from the natal Moon's sign, the natal sign being the 1st.
// "M12" is present when this is false.
bool IsChandraBad(int natalMoonSign, int moonSignNow);

// The weekday's poison window: 4 ghatis beginning g ghatis after sunrise
// (g by weekday), both ends included. sunrise in hh.mm, time in decimal
// hours.
bool IsVishDay(double sunriseHHMM, int weekday, double timeHours);

// The tithi's poison window, 4 ghatis long, both ends included. moon, sun:
// sidereal longitudes in degrees; tithi 1..30; sunrise in hh.mm; time in
// decimal hours. See the .cpp for how the window is placed.
bool IsVishTithi(double moonLongi, double sunLongi, int tithi, double sunriseHHMM,
                 double timeHours);

// The poison ghati of a tithi (the same for both halves), 0 outside 1..30.
int VishTithiGhati(int tithi);

// A span of ghatis as an hh.mm duration: 2 gives 0.48, 7 gives 2.48.
double GhatiToTime(double ghatis);

// Carries minutes above 59 into the hour once (6.93 gives 7.33); changes the
// argument and returns it. No wrap at 24 hours.
double NormaliseHHMM(double &hhmm);

// An hh.mm value as decimal hours (6.45 gives 6.75).
double HHMMToHours(double hhmm);

// Direction 1..8 of the yogini on a tithi; 0 (none) on tithis 16..29.
// "YOGNIV" is present when this is not 0.
int GetYoginiDir(int tithi);

// The earth sleeps while the Sun's degrees within its sign lie in one of the
// windows [5, 6), [7, 8), [9, 11), [21, 22), [28, 29). sunLongi: degrees.
bool IsEarthSleeping(double sunLongi);

// "UTTARAYAN": the chart's half-year (clsPlanets::GetSunAyan) is 1.
bool IsUttarayan(int sunAyan);

// Hari shayan (Vishnu's sleep): from the 11th tithi of month 3 (Ashadha) to
// the 11th tithi of month 7 (Kartika), the months numbered 1 Vaishakha ..
// 12 Chaitra.
bool GetHariShayan(int tithi, int vikramiMonth);

// The same in the lunar month that holds the moment (new moon to new moon,
// LunarMonths::MonthNumber), which may be intercalary: an intercalary month
// precedes the month whose number it bears, so the intercalary Ashadha lies
// before the sleep and the intercalary Shravana to Kartika wholly in it.
bool IsHariShayan(int tithi, int lunarMonth, bool intercalary);

// Khar maas: the Sun in sign 9 or 12.
bool GetKharMaas(int sunSign);

} // namespace MuhuRules
