-- The verdict of a moment at which something holds under which the texts
-- avoid every new beginning: it takes the place of the score band, whatever
-- the score, and names what holds the moment back. %1 is the list of names.
INSERT INTO Muhu (Head, Category, Val) VALUES ('HELDBACK', 'Muhuscore', 'The best moment found is held back by %1, under which the texts avoid every new beginning, however many of the other rules it meets. The work should not be begun at this time; search another span or other hours for a moment free of it.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('HELDBACK', 'Momentscore', 'This moment is held back by %1, under which the texts avoid every new beginning, however many of the other rules it meets. The work should not be begun at this time; choose a moment free of it.');
-- What breaks the purity of the lagna at the moment: %1 is the list of
-- placements, each a body's name (%1) and its house from the lagna (%2).
INSERT INTO Muhu (Head, Category, Val) VALUES ('LAGNASHUDDHIBROKEN', 'MUHUPRED', 'At this moment the purity is broken by %1.');
INSERT INTO Muhu (Head, Category, Val) VALUES ('LAGNASHUDDHIPLACE', 'MUHUPRED', '%1 in house %2');
