-- The template of the person exchange files (.ZVP, .ZVD): one Person table
-- with the eighteen exchanged columns.
-- The degree columns are text: the entry window writes them as three digits
-- ("028") and fills its boxes from them as stored.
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
  LatDeg  TEXT,
  LatMT   INTEGER,
  TextNS  TEXT COLLATE NOCASE,
  LongDeg TEXT,
  LongMT  INTEGER,
  TextEW  TEXT COLLATE NOCASE,
  GMTDIFF TEXT
);
