-- An intercalary month bears the name of the month it comes before, marked
-- as the almanacs mark it. %1 is that month's name.
INSERT INTO CNVT (Head, Category, Val) VALUES ('Adhika', 'IntercalaryMonth', 'Adhika %1');
INSERT INTO Muhu (Head, Category, Val) VALUES ('ADHIKMAASNAME', 'MUHUPRED', 'The almanacs call this month %1, after the month it comes before.');
