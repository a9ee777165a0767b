-- A checked moment that lies under a prohibition, or under several doshas
-- together, is told so and what closes it, as a span is. %1 is the list of
-- their names.
INSERT INTO Muhu (Head, Category, Val) VALUES ('CLOSED', 'MomentNote', 'This moment falls under a prohibition: a period in which the texts forbid the activity, or several doshas together. The work should not be begun at it, whatever its score. It is closed by: %1.');
