-- The elements under which the texts avoid every new beginning, whatever
-- the activity: a moment where one of them holds is never read as a good
-- muhurtha, however many other rules it meets. (The prohibitions, the
-- elements of -150 points or less, bar it as well.)
CREATE TABLE BeginningBars (
  element TEXT COLLATE NOCASE
);
INSERT INTO BeginningBars (element) VALUES ('RAHUKAAL');
INSERT INTO BeginningBars (element) VALUES ('BHADRABAD');
INSERT INTO BeginningBars (element) VALUES ('VISHDAY');
INSERT INTO BeginningBars (element) VALUES ('VISHTITHI');
