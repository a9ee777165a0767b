#pragma once
// The traditional (Vakya / Surya Siddhanta) calculator: a day count from the
// Kali epoch, its own ayanamsha, and sidereal longitudes of the Sun, Moon,
// five star planets, the nodes and the lagna from whole revolutions in a
// maha-yuga corrected by epicycles.

class clsVakya {
public:
    // Results of Calculate, sidereal degrees.
    double SunLongi = 0;
    double MoonLongi = 0;
    double MarsLongi = 0;
    double MercuryLongi = 0;
    double JupiterLongi = 0;
    double VenusLongi = 0;
    double SaturnLongi = 0;
    double KetuLongi = 0;
    double RahuLongi = 0;
    double LagnaLongi = 0;
    // The local moment and place of the last Calculate.
    int VHour = 0;
    int VMinute = 0;
    int VSecond = 0;
    int VDay = 0;
    int VMonth = 0;
    int VYear = 0;
    double VLatDeg = 0; // taken as north; there is no hemisphere
    double VLatMin = 0;
    double VLongDeg = 0; // never used by the class
    double VLongMin = 0;
    double VAyanamsha = 0;

    // The positions of a local date, clock time and latitude. The longitude
    // and ayanamsha arguments are accepted and not used: the method has its
    // own ayanamsha and needs no longitude.
    void Calculate(const int &day, const int &month, const int &year, const int &hour, const int &minute,
                   const int &second, const double &latDeg, const double &latMin, const double &longDeg,
                   const double &longMin, const double &ayanamsha);

    // Whole days from the Kali epoch (Julian day number 588466) to the date
    // in VDay, VMonth, VYear.
    double FindKaliDin() const;
    // The traditional ayanamsha after `days` of the Kali count; not reduced
    // into 0..360 (negative before it first passes 0).
    double CalcVakyaAyanamsha(const double &days) const;
    // Arc cosine in radians; throws CalcDomainError beyond +-1.
    static double Acos(double x);

private:
    static int JulianDayNumber(int day, int month, int year);
    double DecimalHour() const;
    static double DegToRad(double x);
    static double RadToDeg(double x);
    static double ArcSin(double x);
    double RisingTime(int sign) const;
    double VakyaLagna() const;

    static double TrueSun(double k, double epicycle);
    static double TrueMoon(double k, double epicycle);
    static double MeanSun(double k);
    static double NodeLongitude(double k);
    struct StarPlanet;
    static double StarPlanetLongi(double k, const StarPlanet &row);
};
