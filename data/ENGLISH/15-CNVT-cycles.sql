-- The eight Yogini periods and the planets that rule them, by period
-- number from 1.
INSERT INTO CNVT (Head, Category, Val) VALUES ('1', 'YogiCycleName', 'Mangala');
INSERT INTO CNVT (Head, Category, Val) VALUES ('2', 'YogiCycleName', 'Pingala');
INSERT INTO CNVT (Head, Category, Val) VALUES ('3', 'YogiCycleName', 'Dhanya');
INSERT INTO CNVT (Head, Category, Val) VALUES ('4', 'YogiCycleName', 'Bhramari');
INSERT INTO CNVT (Head, Category, Val) VALUES ('5', 'YogiCycleName', 'Bhadrika');
INSERT INTO CNVT (Head, Category, Val) VALUES ('6', 'YogiCycleName', 'Ulka');
INSERT INTO CNVT (Head, Category, Val) VALUES ('7', 'YogiCycleName', 'Siddha');
INSERT INTO CNVT (Head, Category, Val) VALUES ('8', 'YogiCycleName', 'Sankata');
INSERT INTO CNVT (Head, Category, Val) VALUES ('1', 'YogiCycleLordName', 'Moon');
INSERT INTO CNVT (Head, Category, Val) VALUES ('2', 'YogiCycleLordName', 'Sun');
INSERT INTO CNVT (Head, Category, Val) VALUES ('3', 'YogiCycleLordName', 'Jupiter');
INSERT INTO CNVT (Head, Category, Val) VALUES ('4', 'YogiCycleLordName', 'Mars');
INSERT INTO CNVT (Head, Category, Val) VALUES ('5', 'YogiCycleLordName', 'Mercury');
INSERT INTO CNVT (Head, Category, Val) VALUES ('6', 'YogiCycleLordName', 'Saturn');
INSERT INTO CNVT (Head, Category, Val) VALUES ('7', 'YogiCycleLordName', 'Venus');
INSERT INTO CNVT (Head, Category, Val) VALUES ('8', 'YogiCycleLordName', 'Rahu');
