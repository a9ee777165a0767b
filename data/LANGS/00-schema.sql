-- The report languages and their font settings.
CREATE TABLE Language (
  Name         TEXT COLLATE NOCASE,
  directory    TEXT COLLATE NOCASE,
  Include      INTEGER,
  HeaderSize   INTEGER,
  NormalSize   INTEGER,
  HeadBold     INTEGER,
  SubHeadSize  INTEGER,
  SubHeadBold  INTEGER,
  KundliSize   INTEGER,
  EngSize      INTEGER,
  SmallSize    INTEGER,
  TextSize     INTEGER,
  TextHeadSize INTEGER,
  Extended     INTEGER
);
