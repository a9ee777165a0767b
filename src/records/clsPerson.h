#pragma once
// The birth record of one person or of one moment: name, sex, date and time,
// place with latitude, longitude and difference from GMT, and a time
// correction. Every chart calculator owns one; the search moves the record of
// its working chart from sample to sample.
//
// Getters return text, as the report pages and the entry window use them;
// setters take a number or a text. A text that is not a number raises
// ConversionError; whole-number fields round half to even. A local hour of 24
// or more is read as that time on the following date.
#include "platform/Database.h"
#include "records/BirthMoment.h"
#include "records/Place.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

#include "platform/Numbers.h"

// A value of a stored person row that the record refuses: the row is not
// loaded. `columns` are the columns read together ("LatDeg", "LatMT"), and
// `stored` their stored texts as the user is told them.
class StoredValueError : public ConversionError {
public:
    StoredValueError(const QString &text, QStringList columns, QString stored)
        : ConversionError(text), m_columns(std::move(columns)), m_stored(std::move(stored))
    {
    }
    QStringList columns() const { return m_columns; }
    QString stored() const { return m_stored; }

private:
    QStringList m_columns;
    QString m_stored;
};

class clsPerson {
public:
    clsPerson() = default;

    // ---- fields (table Person) -------------------------------------------
    // The difference from GMT is held as whole minutes; its text is the
    // stored form "+05.30". The text setter reads that form (Place::readGmt:
    // "+05.30", "5.3" for 5:30) and raises ConversionError for any other;
    // the number setter takes decimal hours, as a chart hands them (5.5 for
    // 5:30), to the nearest minute.
    QString GMTDIFF() const;
    void setGMTDIFF(const QString &v);
    void setGMTDIFF(double hours);

    QString Name() const;
    void setName(const QString &v);

    QString Sex() const; // 1 male, 2 female
    void setSex(double v);
    void setSex(const QString &v);

    QString Day() const; // two digits ("05")
    void setDay(double v);
    void setDay(const QString &v);

    QString Month() const; // two digits ("03")
    void setMonth(double v);
    void setMonth(const QString &v);

    QString Year() const;
    void setYear(double v);
    void setYear(const QString &v);

    QString Hour() const; // 0..23
    void setHour(double v);
    void setHour(const QString &v);

    QString Minutes() const;
    void setMinutes(double v);
    void setMinutes(const QString &v);

    QString seconds() const;
    void setSeconds(double v);
    void setSeconds(const QString &v);

    QString AMPM() const; // 0 not set, 1 AM, 2 PM; an hour carried to another date takes its own
    void setAMPM(double v);
    void setAMPM(const QString &v);

    QString Country() const;
    void setCountry(const QString &v);

    QString LatDeg() const;
    void setLatDeg(double v);
    void setLatDeg(const QString &v);

    QString LatMT() const;
    void setLatMT(double v);
    void setLatMT(const QString &v);

    QString TextNS() const; // "N" or "S"
    void setTextNS(const QString &v);

    QString LongDeg() const;
    void setLongDeg(double v);
    void setLongDeg(const QString &v);

    QString LongMT() const;
    void setLongMT(double v);
    void setLongMT(const QString &v);

    QString TextEW() const; // "E" or "W"
    void setTextEW(const QString &v);

    QString PLOB() const; // place of birth, column City
    void setPLOB(const QString &v);

    // The time correction (column TCorrVal), added to UT, held as whole
    // minutes like the difference from GMT and read and written in the same
    // form ("+01.30"); a blank text is no correction. The number setter takes
    // decimal hours (1.5 for 1:30), to the nearest minute.
    QString TimeCorr() const;
    void setTimeCorr(const QString &v);
    void setTimeCorr(double hours);

    int TimeCorrInde() const; // column Tcorrinde
    void setTimeCorrInde(double v);
    void setTimeCorrInde(const QString &v);

    // ---- place and moment --------------------------------------------------
    // The place as one value; the fields above are views over the same data.
    // A difference from GMT that names no zone reads as 0.
    Place place() const;
    // Takes the place; the difference from GMT as decimal hours, as a chart
    // keeps it. A copy between charts that never carried the time
    // correction leaves the record's own.
    enum class PlaceCopy { Whole, WithoutTimeCorrection };
    void setPlace(const Place &p, PlaceCopy copy = PlaceCopy::Whole);
    double Latitude() const;  // degrees.minutes: 28 39' gives 28.39, no sign
    double Longitude() const; // the same for the longitude
    QDateTime GetBirthDate() const; // the date at 00:00 plus Hour and Minutes
    int WeekDayOfBirth() const;     // 1 Sunday .. 7 Saturday
    QString GetBirthTime() const;   // "09.05"
    double GetBirthDecimalTime() const; // 10:05 gives 10.08
    QString GetLatti() const;       // "28.39N"
    QString GetLongi() const;       // "77.13E"
    QString GetLatitudeFull() const;  // "28.39 N"
    QString GetLongitudeFull() const; // "77.13 E"
    QString GetBirthPlace() const;    // "City, Country"; without a city "28.39 N 77.13 E, Country"
    QString GetBirthTimeFull();       // "09:05 PM"; sets AMPM when it is 0

    // The moment as one value: the date, hour, minutes and half of the day,
    // held as the instant it names (BirthMoment::carried: a time box's 24.30
    // is 00.30 AM of the next date).
    BirthMoment moment() const { return carried(); }
    void setMoment(const BirthMoment &m);

    void AddDays(int n);
    double AddMinutes(double m); // returns the new time of day in hh.mm
    double AdjustHour(double h, double d, double m, double y);
    double AdjustHour(const QString &h, const QString &d, const QString &m, const QString &y);
    void SetBirthDate(const QDateTime &d);

    // ---- persistence (the person list opened by SetDB) ---------------------
    void SetDB(DatabasePtr db);
    DatabasePtr GetDB() const { return m_db; }
    int Count() const;
    std::int16_t RecordCount() const; // a count past 32767 raises ConversionError
    void MoveFirst();
    void MoveTo(int n);
    void MoveLast();
    void MoveNext();
    void Delete();
    // Both write only a record that the import of an exchange file would
    // take again, with a place given (Place::noneGiven): otherwise
    // DatabaseError says which field fails.
    void Save();
    void AddNew();
    // Loads the first row of Person in RecosDB with exactly this name; 1 when
    // found, 0 (and the fields unchanged) otherwise.
    std::int16_t FindPerson(const QString &name);
    // Reads the current row of a Person record set. A value the merge of
    // an exchange file would refuse (PersonChecks::CheckStored) throws
    // StoredValueError naming the person, the field and the stored text,
    // and leaves the record as it was. An hour of 24 is held as 00 of the
    // next date, AM, the one moment it names.
    void LoadFields(const RecordSet &rs);

    // The eighteen exchanged columns as a save writes them (the hour of 24
    // carried into the next date), in the order of the exchange files.
    QVariantList ExchangeRow() const;

private:
    BirthMoment carried() const;
    void applyCarry();
    bool outsideDay() const;
    void setMomentField(int &field, int value);
    void halfOfHour();
    QDate calendarDate() const;
    RecordSet &persons();
    const RecordSet &persons() const;
    void WriteFields(RecordSet &rs) const;
    void requireValid() const;

    struct Fields {
        QString Name;
        std::int16_t Sex = 0;
        int Day = 0;
        int Month = 0;
        int Year = 0;
        int Hour = 0;
        int Minutes = 0;
        int seconds = 0;
        std::int16_t AMPM = 0;
        QString Country;
        QString PLOB;
        int LatDeg = 0;
        int LatMT = 0;
        QString TextNS;
        int LongDeg = 0;
        int LongMT = 0;
        QString TextEW;
        int GmtMinutes = 0; // ahead of GMT
        int TimeCorrMinutes = 0;
        int TimeCorrInde = 0;
    };
    Fields m_f;

    DatabasePtr m_db;
    std::optional<RecordSet> m_persons;
};
