-- A small reference database in the layout the SQL loader reads: base tables
-- keyed by row ids, and views that present codes the way the loader wants them.
-- Some codes are deliberately lower case; the loader upper-cases them.

CREATE TABLE region (code TEXT NOT NULL, name TEXT);
CREATE TABLE country (
    id INTEGER PRIMARY KEY,
    iso_code_2 TEXT NOT NULL,
    iso_code_3 TEXT,
    name TEXT,
    full_name TEXT,
    chinese_name TEXT
);
CREATE TABLE icao_addr_block (addr INTEGER, mask INTEGER, country_id INTEGER REFERENCES country(id));
CREATE TABLE sac (sac_code INTEGER, region_code TEXT, country_id INTEGER REFERENCES country(id));
CREATE TABLE sensor (
    name TEXT, type TEXT, sac INTEGER, sic INTEGER, country_id INTEGER REFERENCES country(id),
    manufacturer TEXT, model TEXT, description TEXT
);
CREATE TABLE aircraft (
    icao_addr INTEGER, registration TEXT, aircraft_type TEXT, aircraft_type_description TEXT,
    operator TEXT
);

CREATE VIEW country_view AS
    SELECT iso_code_2, iso_code_3, name, full_name, chinese_name FROM country ORDER BY id;
CREATE VIEW icao_addr_country_view AS
    SELECT b.addr, b.mask, c.iso_code_2 FROM icao_addr_block b LEFT JOIN country c ON c.id = b.country_id
    ORDER BY b.rowid;
CREATE VIEW sac_view AS
    SELECT s.sac_code, s.region_code, c.iso_code_2 AS country_code
    FROM sac s LEFT JOIN country c ON c.id = s.country_id ORDER BY s.rowid;
CREATE VIEW sensor_view AS
    SELECT s.name, s.type, s.sac, s.sic, c.iso_code_2 AS country_code, s.manufacturer, s.model,
           s.description
    FROM sensor s LEFT JOIN country c ON c.id = s.country_id ORDER BY s.rowid;

INSERT INTO region VALUES ('EUR', 'Europe'), ('asi', 'Asia'), ('NAM', 'North America'),
    ('EUR', 'European Region');

INSERT INTO country VALUES
    (1, 'cn', 'chn', 'China', 'People''s Republic of China', '中国'),
    (2, 'US', 'USA', 'United States', 'United States of America', '美国'),
    (3, 'De', 'deu', 'Germany', 'Federal Republic of Germany', '德国'),
    (4, 'GB', 'GBR', 'United Kingdom', 'United Kingdom of Great Britain and Northern Ireland', '英国'),
    (5, 'FR', 'FRA', 'France', 'French Republic', '法国'),
    (6, 'ID', 'IDN', 'Indonesia', 'Republic of Indonesia', '印度尼西亚'),
    (7, 'IS', 'ISL', 'Iceland', 'Iceland', '冰岛'),
    (8, 'AU', 'AUS', 'Australia', 'Commonwealth of Australia', '澳大利亚');

-- Listed out of address order: the loader sorts by addr. 9 names no country.
INSERT INTO icao_addr_block VALUES
    (10485760, 15728640, 2),   -- A00000/F00000
    (7864320, 16515072, 1),    -- 780000/FC0000
    (3932160, 16515072, 3),    -- 3C0000/FC0000
    (4194304, 16515072, 4),    -- 400000/FC0000
    (3670016, 16515072, 5),    -- 380000/FC0000
    (9043968, 16744448, 6),    -- 8A0000/FF8000
    (5029888, 16776192, 7),    -- 4CC000/FFFC00
    (8126464, 16515072, 8),    -- 7C0000/FC0000
    (7733248, 16744448, 9);    -- 760000/FF8000

INSERT INTO sac VALUES (5, 'eur', 3), (5, 'ASI', 1), (25, 'EUR', 5), (40, 'XXX', 99);

INSERT INTO sensor VALUES
    ('Barcelona MSSR', 'radar', 20, 129, 5, 'Indra', 'IRS-20MP', 'Mode S radar'),
    ('Beijing ADS-B', 'adsb', 1, 2, 1, 'Thales', 'AS-680', NULL),
    ('Collider', 'mlat', 0, 1002, 3, '', '', ''),
    ('Beijing ADS-B standby', 'adsb', 1, 2, 1, 'Thales', 'AS-680', 'second unit');

INSERT INTO aircraft VALUES
    (3958340, 'd-aixa', 'A359', 'Airbus A350-900', 'Lufthansa'),
    (7866907, 'B-1234', 'A320', 'Airbus A320', 'Air China'),
    (11086767, 'N12345', 'B738', 'Boeing 737-800', 'United'),
    (3958340, 'D-AIXB', 'A359', 'Airbus A350-900', 'Lufthansa');
