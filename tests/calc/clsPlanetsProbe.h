/*
 * Gives the tests static pass-through calls into clsPlanets internals, so they can check
 * intermediate results without going through the public interface. The reads of stored time
 * values, KP cusps and yoga take a const instance and change nothing. The panchang and
 * vakya-position calls take a mutable instance and run those steps on it in place. The probe keeps
 * no state of its own.
 */
#pragma once
// Reaches the calculator's private steps and time values from the tests.
#include "calc/clsPlanets.h"

struct clsPlanetsProbe {
    static double dayNumber(double d, double m, double y) { return clsPlanets::LysDayNumber(d, m, y); }
    static double storedDayNumber(const clsPlanets &c) { return c.m_dayNumber; }
    static double julianCenturies(const clsPlanets &c) { return c.m_julianCenturies; }
    static double dayFraction(const clsPlanets &c) { return c.m_dayFraction; }
    static int utYear(const clsPlanets &c) { return c.m_utYear; }
    static int utMonth(const clsPlanets &c) { return c.m_utMonth; }
    static int utDay(const clsPlanets &c) { return c.m_utDay; }
    static double utHour(const clsPlanets &c) { return c.m_utHour; }
    static double kpCusp(const clsPlanets &c, int i) { return c.m_kpCusps.at(i); }
    static int yoga(const clsPlanets &c) { return c.m_yoga; }
    static void panchang(clsPlanets &c) { c.LysPanchang(); }
    static void vakyaPositions(clsPlanets &c) { c.CalcVakyaPositions(); }
    static QString stripNull(QString &text) { return clsPlanets::StripNull(text); }
    static double frac(double x) { return clsPlanets::Frac(x); }
};
