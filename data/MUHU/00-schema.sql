-- The muhurtha rules: the muhurthas with their element lists, the points of
-- each element, and the key of each muhurtha's prediction text.
CREATE TABLE MUHU (
  MCode    TEXT COLLATE NOCASE,
  MName    TEXT COLLATE NOCASE,
  Category TEXT COLLATE NOCASE,
  val      TEXT,
  Elements TEXT
);
CREATE INDEX MuhuName ON MUHU (MName, Category);

CREATE TABLE SCORE (
  element   TEXT COLLATE NOCASE,
  Presence  INTEGER,
  maxeffect INTEGER
);
CREATE INDEX ScoreElement ON SCORE (element);

CREATE TABLE MuhuConvert (
  Muhuname     TEXT COLLATE NOCASE,
  MuhuPredcode TEXT COLLATE NOCASE
);
