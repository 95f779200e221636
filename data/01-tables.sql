-- The two tables of the data file MORVANE.RDB and their keys, exactly as the
-- program makes them. Texts are stored without trailing blanks; the keys cut
-- trailing blanks, ignore letter case (NOCASE) and leave out blank card types.

-- Card types: the name, and 1 when numbers must pass the modulus-10 test.
CREATE TABLE CCT (CARDTYPE TEXT NOT NULL DEFAULT '', MOD10CHECK INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX "CCT:KEYCARDTYPE" ON CCT (rtrim(CARDTYPE) COLLATE NOCASE) WHERE rtrim(CARDTYPE) <> '';

-- Prefixes: any number of rows per card type, each a number prefix and the
-- number length that goes with it.
CREATE TABLE CCP (CARDTYPE TEXT NOT NULL DEFAULT '', PREFIXNO TEXT NOT NULL DEFAULT '', NUMBERLENGTH INTEGER NOT NULL DEFAULT 0);
CREATE INDEX "CCP:KEYCARDTYPE" ON CCP (rtrim(CARDTYPE) COLLATE NOCASE) WHERE rtrim(CARDTYPE) <> '';
