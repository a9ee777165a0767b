-- The cover of a best moment that something holds back: its heading does
-- not call it a muhurtha found, and the note beside its score names what
-- holds it back in the verdict's words. %1 is the list of names.
INSERT INTO CNVT (Head, Category, Val) VALUES ('HeldBackMuhurtha', 'Muhurtha', 'The Best Moment Found Is Held Back');
INSERT INTO Muhu (Head, Category, Val) VALUES ('HELDBACK', 'CoverNote', 'Held back by %1. The work should not be begun at this time.');
