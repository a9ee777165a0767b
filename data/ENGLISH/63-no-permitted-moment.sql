-- The texts of a span in which every moment lies under a prohibition: the
-- cover's title and the analysis say that no suitable muhurtha was found,
-- and the analysis names the prohibitions (or the doshas together) that
-- close the moment shown. %1 is the list of their names.
INSERT INTO CNVT (Head, Category, Val) VALUES ('NoMuhurtha', 'Muhurtha', 'No Suitable Muhurtha Found');
INSERT INTO Muhu (Head, Category, Val) VALUES ('NOPERMITTED', 'SpanNote', 'No suitable muhurtha was found in the span searched: every moment of it falls under a prohibition: a period in which the texts forbid the activity, or several doshas together. The moment shown is only the least unfavourable one, and the work should not be begun at it. It is closed by: %1.');
