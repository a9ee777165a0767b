-- The template of the person exchange files (.ZVP, .ZVD): one Person table
-- with the eighteen exchanged columns.
CREATE TABLE Person (
  Name    TEXT COLLATE NOCASE,
  Sex     INTEGER,
  Day     INTEGER,
  Month   INTEGER,
  Year    INTEGER,
  Hour    INTEGER,
  Minutes INTEGER,
  seconds INTEGER,
  AMPM    INTEGER,
  Country TEXT COLLATE NOCASE,
  City    TEXT COLLATE NOCASE,
  LatDeg  INTEGER,
  LatMT   INTEGER,
  TextNS  TEXT COLLATE NOCASE,
  LongDeg INTEGER,
  LongMT  INTEGER,
  TextEW  TEXT COLLATE NOCASE,
  GMTDIFF TEXT
);
