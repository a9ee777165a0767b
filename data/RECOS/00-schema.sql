-- The records database: persons, places, colour themes and page sets.
-- Names, places and codes are matched without case, so their columns are NOCASE.
-- The degree columns are text: the entry window writes them as three digits
-- ("028") and fills its boxes from them as stored.
CREATE TABLE Person (
  Name      TEXT COLLATE NOCASE,
  Sex       INTEGER,
  Day       INTEGER,
  Month     INTEGER,
  Year      INTEGER,
  Hour      INTEGER,
  Minutes   INTEGER,
  seconds   INTEGER,
  AMPM      INTEGER,
  Country   TEXT COLLATE NOCASE,
  City      TEXT COLLATE NOCASE,
  LatDeg    TEXT,
  LatMT     INTEGER,
  TextNS    TEXT COLLATE NOCASE,
  LongDeg   TEXT,
  LongMT    INTEGER,
  TextEW    TEXT COLLATE NOCASE,
  GMTDIFF   TEXT,
  TCorrVal  TEXT,
  Tcorrinde INTEGER
);
CREATE INDEX PersonName ON Person (Name);

-- The person list behind the birth record's navigation.
CREATE VIEW qryPersonName AS SELECT * FROM Person ORDER BY Name;

CREATE TABLE City (
  City    TEXT COLLATE NOCASE,
  Lat     INTEGER,
  Longy   INTEGER,
  NOSO    TEXT COLLATE NOCASE,
  EaWe    TEXT COLLATE NOCASE,
  Country TEXT COLLATE NOCASE,
  GMTDIFF TEXT
);
CREATE INDEX CityName ON City (City);
CREATE INDEX CityCountry ON City (Country);

CREATE TABLE Country (
  Name   TEXT COLLATE NOCASE,
  GMTDIF TEXT
);
CREATE INDEX CountryName ON Country (Name);

CREATE TABLE DisplayThemes (
  ThemeName    TEXT COLLATE NOCASE,
  Themesection TEXT COLLATE NOCASE
);

CREATE TABLE PrintMods (
  Name     TEXT COLLATE NOCASE,
  HoroMode TEXT COLLATE NOCASE,
  file     TEXT
);
