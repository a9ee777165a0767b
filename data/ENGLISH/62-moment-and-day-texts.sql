-- The texts of a one-moment check (its captions and score bands, which do
-- not speak of a search), and the notes on the day of the best moment: a
-- moment before sunrise belongs to the weekday before, and a date without
-- a sunrise has no day to count from. %1 and %2 are weekday names.
INSERT INTO CNVT (Head, Category, Val) VALUES ('MomentResult', 'Muhurtha', 'Result of the Check');
INSERT INTO CNVT (Head, Category, Val) VALUES ('MomentDet', 'Muhurtha', 'Details of the Check');
INSERT INTO CNVT (Head, Category, Val) VALUES ('MomentChecked', 'Muhurtha', 'The Moment Checked');

INSERT INTO Muhu (Head, Category, Val) VALUES ('10', 'Momentscore', 'This moment meets very few of the rules for the activity, or it falls under a prohibition: a period in which the texts forbid the activity, or several doshas together, named in the analysis below. The work should not be begun at this time.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('20', 'Momentscore', 'A weak moment: most of the conditions the texts ask for are missing, and faults outweigh the good points. It is better avoided.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('30', 'Momentscore', 'A poor moment. Some favourable points are present, but the main pillars of the muhurtha are not in place. Use it only if the work cannot be put off.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('40', 'Momentscore', 'A below-average moment. The favourable and unfavourable points nearly balance; read the analysis below before relying on it.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('50', 'Momentscore', 'A middling moment. About half of what the texts prescribe is in place. It will serve for minor matters, but not for important work.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('60', 'Momentscore', 'A fair moment. More conditions are met than missed, though some important ones are absent. Read the analysis below to see what is lacking.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('70', 'Momentscore', 'A good moment. Most of the prescribed factors support the activity and the faults present are minor.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('80', 'Momentscore', 'A very good moment. The panchanga and the chart agree well with the rules for the activity; it can be used with confidence.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('90', 'Momentscore', 'An excellent moment. Nearly every rule the texts give for the activity is fulfilled.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('100', 'Momentscore', 'An outstanding moment. It meets the rules for the activity as fully as they can be met; begin the work at this time.');

INSERT INTO Muhu (Head, Category, Val) VALUES ('BEFORESUNRISE', 'DayNote', 'This moment comes before sunrise. The day of the rules runs from one sunrise to the next, so the moment still belongs to %1, although its date is a %2; the weekday above and the rules of the weekday take %1.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('NOSUNRISE', 'DayNote', 'Sunrise could not be found for this date and place: the Sun does not rise or set here on this day. The weekday is therefore taken from the civil date, and the rules counted from sunrise (the poison time of the weekday and Rahu kaal) were left out of the score.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('NOSUNSET', 'DayNote', 'Sunset could not be found for this date and place: the Sun does not set here on this day, so the daytime has no end to divide. Rahu kaal, the weekday''s eighth of the daytime, was therefore left out of the score.');
