// What an application learns of a statement it prepared on a seeded test-store connection through
// unixODBC, before anything runs: the result columns (SQLNumResultCols, SQLDescribeCol and
// SQLColAttribute's label, unsigned flag and octet length) and the parameters (SQLNumParams,
// SQLDescribeParam and the implementation parameter descriptor's direction); and that executing
// the prepared statement keeps them. The driver
// library, the work folder and the corpus seed come from the environment (VARAV_TEST_DRIVER,
// VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

// A statement and what describing it gives: the connection keys it needs (nullptr: none); the
// result columns, "; " between them, each "NAME TYPE SIZE DIGITS NULLABILITY SIGNEDNESS OCTETS"
// (SQLDescribeCol, then SQLColAttribute's SQL_DESC_UNSIGNED and SQL_DESC_OCTET_LENGTH; the label
// must equal the name), "" for none; the parameters, "; " between them, each "TYPE SIZE DIGITS
// NULLABILITY SIGNEDNESS DIRECTION" (SQLDescribeParam, then the implementation parameter
// descriptor's SQL_DESC_UNSIGNED and SQL_DESC_PARAMETER_TYPE), "" for none.
struct DescribeCase
{
    const char* m_keys;
    const char* m_sql;
    const char* m_columns;
    const char* m_params;
};

const DescribeCase kDescribeCases[] = {
    // Literals: an integer literal is typed by its value (255 SMALLINT, 256 INTEGER, 65536 BIGINT,
    // unsigned), a negative one INTEGER, a decimal keeps its written scale, and a bare NULL is a
    // one-character wide string.
    {nullptr, "SELECT 255, 256, 65536",
     "EXPR_1 SMALLINT 5 0 NULLABLE_UNKNOWN UNSIGNED 2; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN UNSIGNED 4; "
     "EXPR_3 BIGINT 20 0 NULLABLE_UNKNOWN UNSIGNED 20",
     ""},
    {nullptr, "SELECT -128", "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4", ""},
    {nullptr, "SELECT 12.50", "EXPR_1 DECIMAL 38 2 NULLABLE_UNKNOWN SIGNED 40", ""},
    {nullptr, "SELECT 1+1", "EXPR_1 DOUBLE 15 0 NULLABLE_UNKNOWN SIGNED 8", ""},
    {nullptr, "SELECT NULL", "EXPR_1 WCHAR 1 0 NULLABLE_UNKNOWN UNSIGNED 2", ""},
    // Columns keep their names, aliases replace them, expressions are numbered.
    {nullptr, "SELECT ID, NAME AS WHO, AGE + 1, 'x' FROM PEOPLE",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4; WHO VARCHAR 20 0 NULLABLE UNSIGNED 20; "
     "EXPR_1 DOUBLE 15 0 NULLABLE SIGNED 8; EXPR_2 WCHAR 1 0 NULLABLE_UNKNOWN UNSIGNED 2",
     ""},
    {nullptr, "SELECT TI, UTI, SI, USI, I, UI, BI, UBI FROM NUMBERS",
     "TI TINYINT 3 0 NULLABLE SIGNED 1; UTI TINYINT 3 0 NULLABLE UNSIGNED 1; SI SMALLINT 5 0 NULLABLE SIGNED "
     "2; "
     "USI SMALLINT 5 0 NULLABLE UNSIGNED 2; I INTEGER 10 0 NULLABLE SIGNED 4; UI INTEGER 10 0 NULLABLE "
     "UNSIGNED 4; "
     "BI BIGINT 19 0 NULLABLE SIGNED 20; UBI BIGINT 20 0 NULLABLE UNSIGNED 20",
     ""},
    {nullptr, "SELECT R, F, D, DEC, NUM, B FROM NUMBERS",
     "R REAL 7 0 NULLABLE SIGNED 4; F FLOAT 15 0 NULLABLE SIGNED 8; D DOUBLE 15 0 NULLABLE SIGNED 8; "
     "DEC DECIMAL 38 0 NULLABLE SIGNED 40; NUM NUMERIC 10 3 NULLABLE SIGNED 12; B BIT 1 0 NULLABLE UNSIGNED "
     "1",
     ""},
    {nullptr, "SELECT C, V, LV, WC, WV, BIN, VB FROM TEXTS",
     "C CHAR 8 0 NULLABLE UNSIGNED 8; V VARCHAR 40 0 NULLABLE UNSIGNED 40; "
     "LV LONGVARCHAR 2000 0 NULLABLE UNSIGNED 2000; WC WCHAR 8 0 NULLABLE UNSIGNED 16; "
     "WV WVARCHAR 40 0 NULLABLE UNSIGNED 80; BIN BINARY 4 0 NULLABLE UNSIGNED 4; "
     "VB VARBINARY 16 0 NULLABLE UNSIGNED 16",
     ""},
    {nullptr, "SELECT DT, TM, TS FROM MOMENTS",
     "DT TYPE_DATE 10 0 NULLABLE UNSIGNED 6; TM TYPE_TIME 8 0 NULLABLE UNSIGNED 6; "
     "TS TYPE_TIMESTAMP 23 3 NULLABLE UNSIGNED 16",
     ""},
    // Aggregates: COUNT(*) is signed, COUNT of a column unsigned; AVG of a decimal widens it, SUM
    // of an integer is DOUBLE.
    {nullptr, "SELECT COUNT(*), COUNT(ID) FROM PEOPLE",
     "EXPR_1 BIGINT 19 0 NO_NULLS SIGNED 20; EXPR_2 BIGINT 20 0 NO_NULLS UNSIGNED 20", ""},
    {nullptr, "SELECT AVG(AMOUNT) AS MEAN FROM SALES.PEOPLE", "MEAN DECIMAL 38 13 NULLABLE SIGNED 40", ""},
    {nullptr, "SELECT SUM(ID) FROM PEOPLE", "EXPR_1 DOUBLE 15 0 NULLABLE SIGNED 8", ""},
    {nullptr, "SELECT CITY, MAX(AGE) FROM PEOPLE GROUP BY CITY",
     "CITY VARCHAR 20 0 NULLABLE UNSIGNED 20; EXPR_1 SMALLINT 5 0 NULLABLE SIGNED 2", ""},
    // Scalar functions.
    {nullptr, "SELECT ABS(UI), FLOOR(DEC), SIGN(USI) FROM NUMBERS",
     "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN UNSIGNED 4; EXPR_2 DECIMAL 38 0 NULLABLE_UNKNOWN SIGNED 40; "
     "EXPR_3 SMALLINT 5 0 NULLABLE_UNKNOWN UNSIGNED 2",
     ""},
    {nullptr, "SELECT FLOOR(BUDGET) FROM DEPTS", "EXPR_1 DECIMAL 12 2 NULLABLE_UNKNOWN SIGNED 14", ""},
    {nullptr, "SELECT MOD(?, ?)", "EXPR_1 BIGINT 19 0 NULLABLE_UNKNOWN SIGNED 20",
     "BIGINT 19 0 NULLABLE SIGNED INPUT; BIGINT 19 0 NULLABLE SIGNED INPUT"},
    {nullptr, "SELECT SOUNDEX(NAME), LENGTH(NAME), LCASE(V) FROM PEOPLE, TEXTS",
     "EXPR_1 CHAR 4 0 NULLABLE UNSIGNED 4; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_3 CHAR 40 0 NULLABLE UNSIGNED 40",
     ""},
    {nullptr, "SELECT CONCAT(C, V), {fn REPEAT('ab', 3000)}, REPEAT(V, ID) FROM TEXTS",
     "EXPR_1 CHAR 48 0 NULLABLE UNSIGNED 48; EXPR_2 WVARCHAR 6000 0 NULLABLE_UNKNOWN UNSIGNED 12000; "
     "EXPR_3 LONGVARCHAR 2147483647 0 NULLABLE UNSIGNED 2147483647",
     ""},
    // A character argument joined with a number keeps its own kind, and the lengths add up (the
    // number counts with its display size).
    {nullptr, "SELECT CONCAT(LV, ID) FROM TEXTS", "EXPR_1 VARCHAR 2011 0 NULLABLE UNSIGNED 2011", ""},
    {nullptr, "SELECT DAYNAME(DT), TIMESTAMPDIFF(SQL_TSI_DAY, TS, TS), EXTRACT(SECOND FROM TS) FROM MOMENTS",
     "EXPR_1 WCHAR 64 0 NULLABLE_UNKNOWN UNSIGNED 128; EXPR_2 BIGINT 19 0 NULLABLE_UNKNOWN SIGNED 20; "
     "EXPR_3 NUMERIC 5 3 NULLABLE_UNKNOWN SIGNED 7",
     ""},
    {nullptr, "SELECT CURRENT_TIMESTAMP(3), CURDATE()",
     "EXPR_1 TYPE_TIMESTAMP 23 3 NULLABLE_UNKNOWN UNSIGNED 16; EXPR_2 TYPE_DATE 10 0 NULLABLE_UNKNOWN "
     "UNSIGNED 6",
     ""},
    {nullptr, "SELECT USER(), DATABASE()",
     "EXPR_1 WCHAR 128 0 NULLABLE_UNKNOWN UNSIGNED 256; EXPR_2 WCHAR 31 0 NULLABLE_UNKNOWN UNSIGNED 62", ""},
    {nullptr, "SELECT CAST('abcdef' AS CHAR(3)), CONVERT(ID, SQL_VARCHAR) FROM PEOPLE",
     "EXPR_1 CHAR 3 0 NULLABLE_UNKNOWN UNSIGNED 3; EXPR_2 VARCHAR 256 0 NULLABLE_UNKNOWN UNSIGNED 256", ""},
    // CASE, COALESCE and NULLIF.
    {nullptr,
     "SELECT CASE WHEN AGE > 30 THEN NAME ELSE CITY END, COALESCE(NAME, CITY), NULLIF(AGE, 0) FROM PEOPLE",
     "EXPR_1 VARCHAR 20 0 NULLABLE UNSIGNED 20; EXPR_2 VARCHAR 20 0 NULLABLE UNSIGNED 20; "
     "EXPR_3 SMALLINT 5 0 NULLABLE SIGNED 2",
     ""},
    // Parameters: typed from their context; a character parameter compared with a column is
    // widened to the longest character literal when the engine's property 11 says "Y".
    {"MaxCharLiteralLen=300", "SELECT \"a b\" FROM \"My Table\" WHERE \"SELECT\" = ?",
     "\"a b\" INTEGER 10 0 NULLABLE SIGNED 4", "VARCHAR 300 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300;Engine.11=Y", "SELECT ID FROM PEOPLE WHERE NAME = ?",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4", "VARCHAR 300 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300;Engine.11=N", "SELECT ID FROM PEOPLE WHERE NAME = ?",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4", "VARCHAR 20 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "SELECT ?", "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4",
     "INTEGER 10 0 NULLABLE SIGNED INPUT"},
    {nullptr, "SELECT TOP ? ID FROM PEOPLE", "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "BIGINT 20 0 NULLABLE UNSIGNED INPUT"},
    // A parameter beside a text literal (in COALESCE, NULLIF, CASE, IFNULL, joined by || or
    // CONCAT, compared with it, in IN, LIKE or BETWEEN) takes the literal's type, but never its
    // length, which bounds no value bound there: the length of a CAST of it, the target column's
    // size where the value is stored (INSERT ... SELECT, INSERT ... VALUES, UPDATE ... SET, also
    // as a scalar sub-query's value), the size of the column it is compared with (below), else
    // unlimited: of the long type, described with size 0 as unlimited text is (an application
    // then binds a value of any length), or the longest literal the connection takes, widened
    // as a parameter alone is.
    {"MaxCharLiteralLen=0",
     "SELECT LENGTH(COALESCE(?, 'abc')), LENGTH(NULLIF(?, 'abc')), "
     "LENGTH(CASE WHEN ID > 1 THEN ? ELSE 'abc' END), LENGTH(IFNULL(?, 'abc')) FROM PEOPLE",
     "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_3 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_4 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4",
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "SELECT LENGTH(COALESCE(?, 'a', 'abc')), LENGTH(CONCAT(?, 'a')), LENGTH(? || 'x'), "
     "LENGTH('x' || ?), LENGTH(CONCAT('ab', ?)) FROM PEOPLE",
     "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_3 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_4 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_5 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4",
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    // Joined by || or CONCAT with a number or another parameter, a parameter is text all the same:
    // wide, of the long type where nothing bounds it, else of its target column's size.
    {nullptr, "SELECT LENGTH(? || ?), LENGTH(CONCAT(?, 12)), LENGTH(12 || ?) FROM PEOPLE",
     "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_3 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4",
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "INSERT INTO TEXTS (ID, V, WC) VALUES (?, ? || ?, CONCAT(?, 12))", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; WVARCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "WVARCHAR 40 0 NULLABLE UNSIGNED INPUT; WVARCHAR 8 0 NULLABLE UNSIGNED INPUT"},
    // Beside a column in COALESCE, NULLIF, CASE or IFNULL, a parameter takes the column's kind of
    // text but not its length: nothing but its place bounds it (here a target column).
    {nullptr,
     "SELECT LENGTH(COALESCE(?, NAME)), LENGTH(CASE WHEN ID = 1 THEN ? ELSE CITY END), "
     "LENGTH(NULLIF(?, NAME)), LENGTH({fn IFNULL(?, NAME)}) FROM PEOPLE",
     "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_3 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_4 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4",
     "LONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; LONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "LONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; LONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "UPDATE TEXTS SET V = COALESCE(?, C) WHERE ID = ?", "",
     "CHAR 40 0 NULLABLE UNSIGNED INPUT; INTEGER 10 0 NULLABLE SIGNED INPUT"},
    // Compared with literals alone, any value may be bound.
    {nullptr,
     "SELECT ID FROM PEOPLE WHERE ? IN ('a', 'bb', 'abc') OR ? NOT IN ('abc', NULL) OR ? = 'abc' "
     "OR ? LIKE 'a%' OR 'abc' LIKE ? OR ? BETWEEN 'a' AND 'abc' OR ? || 'x' = 'ax'",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300", "SELECT ID FROM PEOPLE WHERE ? IN ('a', 'bb') OR ? || 'x' = 'ax'",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 300 0 NULLABLE UNSIGNED INPUT; WCHAR 300 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300",
     "SELECT COALESCE(COALESCE(?, 'a'), 'b'), CASE ID WHEN 1 THEN 'abc' ELSE ? END FROM PEOPLE",
     "EXPR_1 WLONGVARCHAR 300 0 NULLABLE_UNKNOWN UNSIGNED 600; "
     "EXPR_2 WLONGVARCHAR 300 0 NULLABLE_UNKNOWN UNSIGNED 600",
     "WCHAR 300 0 NULLABLE UNSIGNED INPUT; WCHAR 300 0 NULLABLE UNSIGNED INPUT"},
    // A CAST bounds the value, wherever it goes then; text cast or converted to bytes two
    // hexadecimal digits a byte (long text converts to no binary type).
    {nullptr, "INSERT INTO TEXTS (ID, V) SELECT ?, CAST(COALESCE(?, 'abc') AS VARCHAR(20)) FROM PEOPLE", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; WCHAR 20 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "SELECT LENGTH(CAST(? || 'x' AS WVARCHAR(12))), LENGTH(CAST(NULLIF(?, 'ab') AS CHAR(3))), "
     "LENGTH(CAST(COALESCE(?, 'abc') AS VARBINARY(10))), LENGTH({fn CONVERT(IFNULL(?, 'ab'), SQL_BINARY)}) "
     "FROM PEOPLE",
     "EXPR_1 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_2 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; "
     "EXPR_3 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4; EXPR_4 INTEGER 10 0 NULLABLE_UNKNOWN SIGNED 4",
     "WCHAR 12 0 NULLABLE UNSIGNED INPUT; WCHAR 3 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 20 0 NULLABLE UNSIGNED INPUT; WCHAR 512 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "INSERT INTO TEXTS (ID, V) SELECT ?, COALESCE(?, 'abc') FROM PEOPLE", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "INSERT INTO TEXTS (ID, WC) VALUES (?, NULLIF(?, 'abc'))", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; WCHAR 8 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300", "INSERT INTO TEXTS (ID, C) VALUES (?, IFNULL(?, 'abc'))", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; WCHAR 300 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "UPDATE TEXTS SET V = CASE WHEN ID = 1 THEN ? ELSE 'x' END, C = IFNULL(?, 'y') WHERE ID = ?",
     "",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 8 0 NULLABLE UNSIGNED INPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT"},
    {nullptr,
     "INSERT INTO TEXTS (ID, V, WC, WLV) VALUES (?, ? || 'x', CONCAT(?, 'y'), COALESCE(?, 'a', 'abc'))", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 8 0 NULLABLE UNSIGNED INPUT; WCHAR 2000 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "UPDATE TEXTS SET C = 'x' || ?, LV = NULLIF(?, 'ab') || 'c' WHERE ID = ?", "",
     "WCHAR 8 0 NULLABLE UNSIGNED INPUT; WCHAR 2000 0 NULLABLE UNSIGNED INPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT"},
    // A scalar sub-query's value is bounded where the sub-query stands; a derived table's column
    // is no target.
    {nullptr,
     "UPDATE TEXTS SET WV = (SELECT NULLIF(?, 'ab') FROM DEPTS WHERE DEPT_ID = 10), "
     "C = (SELECT DISTINCT ? || 'x' AS X FROM DEPTS) WHERE ID = ?",
     "",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 8 0 NULLABLE UNSIGNED INPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT"},
    {nullptr, "INSERT INTO TEXTS (ID, WV) SELECT ?, X FROM (SELECT COALESCE(?, 'abc') AS X FROM PEOPLE) D",
     "", "INTEGER 10 0 NO_NULLS SIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    // Compared with a value whose text type is its own (a column, an expression, a sub-query's
    // column; no parameter but in a condition gives it), it takes that value's size as a parameter
    // alone there does, at least the literal's, widened as that one is: in =, <>, <, ..., on either
    // side of IN (every value of the list), BETWEEN (the largest of both bounds for the tested
    // value), LIKE, ANY and ALL, NULLIF's second argument, narrow or wide.
    {nullptr,
     "SELECT ID FROM PEOPLE WHERE COALESCE(?, 'abc') = NAME OR NULLIF(?, 'abc') <> CITY OR ? = 'abc'",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 20 0 NULLABLE UNSIGNED INPUT; WCHAR 20 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "SELECT ID FROM TEXTS WHERE COALESCE(?, 'abc') = V OR NULLIF(?, 'abc') <> WC OR C < IFNULL(?, 'abc') "
     "OR CASE WHEN ID > 1 THEN ? ELSE 'abc' END >= WLV OR COALESCE(?, 'abcdefghij') > C "
     "OR (ID, NULLIF(?, 'abc')) <= (2, UCASE(WV))",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 8 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 8 0 NULLABLE UNSIGNED INPUT; WCHAR 2000 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 10 0 NULLABLE UNSIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "SELECT ID FROM TEXTS WHERE COALESCE(?, 'abc') IN (C, WV) OR V NOT IN ('x', NULLIF(?, 'abc')) "
     "OR IFNULL(?, 'a') IN (SELECT NAME FROM PEOPLE WHERE AGE > ?)",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 20 0 NULLABLE UNSIGNED INPUT; SMALLINT 5 0 NULLABLE SIGNED INPUT"},
    {nullptr,
     "SELECT ID FROM TEXTS WHERE V BETWEEN COALESCE(?, 'a') AND WC "
     "OR COALESCE(?, 'abc') NOT BETWEEN C AND LV",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 2000 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "SELECT ID FROM TEXTS WHERE WV LIKE COALESCE(?, 'a%') OR NULLIF(?, 'abc') NOT LIKE C "
     "OR NULLIF(LV, COALESCE(?, 'abc')) IS NULL",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 8 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 2000 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "SELECT ID FROM PEOPLE WHERE COALESCE(?, 'abc') = ANY (SELECT V FROM TEXTS WHERE ID > ?) "
     "OR CASE ID WHEN 1 THEN 'abc' ELSE ? END < ALL (SELECT WC FROM TEXTS)",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; INTEGER 10 0 NULLABLE SIGNED INPUT; "
     "WCHAR 8 0 NULLABLE UNSIGNED INPUT"},
    {nullptr,
     "DELETE FROM TEXTS WHERE V = COALESCE(?, 'abc') "
     "AND COALESCE(?, 'abc') = CASE WHEN ID = ? THEN V ELSE C END",
     "",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT"},
    {nullptr,
     "SELECT ID FROM TEXTS WHERE V IN (?, 'abc') OR ? IN ('a', WV) OR ? NOT IN ('abc', C) "
     "OR ? || 'x' = V OR CONCAT(?, 'a') > WC "
     "OR V = (SELECT COALESCE(?, 'abc') FROM DEPTS WHERE DEPT_ID = 10)",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 8 0 NULLABLE UNSIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "WCHAR 8 0 NULLABLE UNSIGNED INPUT; WCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300;Engine.11=Y", "UPDATE TEXTS SET C = 'x' WHERE NULLIF(?, 'abc') = V", "",
     "WCHAR 300 0 NULLABLE UNSIGNED INPUT"},
    {"MaxCharLiteralLen=300;Engine.11=N", "UPDATE TEXTS SET C = 'x' WHERE NULLIF(?, 'abc') = V", "",
     "WCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    // Where what it is compared with takes its type from a parameter, or where it is no operand of
    // the comparison itself, nothing bounds it; a CAST bounds it before it is compared.
    {nullptr,
     "SELECT ID FROM TEXTS WHERE COALESCE(?, 'abc') = COALESCE(?, V) OR UCASE(IFNULL(?, 'abc')) = V "
     "OR NULLIF(?, 'abc') IN (V, ?)",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; LONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
     "VARCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "SELECT ID FROM TEXTS WHERE CAST(COALESCE(?, 'abc') AS VARCHAR(5)) = V",
     "ID INTEGER 10 0 NO_NULLS SIGNED 4", "WCHAR 5 0 NULLABLE UNSIGNED INPUT"},
    // BETWEEN builds its tested value twice: one marker, one parameter, typed to hold any integer
    // it is compared with.
    {nullptr, "SELECT ID FROM PEOPLE WHERE ? BETWEEN 1 AND 5", "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "BIGINT 19 0 NULLABLE SIGNED INPUT"},
    {nullptr, "SELECT ID FROM PEOPLE WHERE AGE = ? AND DEPT_ID = ?", "ID INTEGER 10 0 NO_NULLS SIGNED 4",
     "SMALLINT 5 0 NULLABLE SIGNED INPUT; INTEGER 10 0 NULLABLE SIGNED INPUT"},
    // DML and DDL describe no columns (DDL on a store that reports CREATE and DROP TABLE: the masks
    // SQL_CT_CREATE_TABLE | SQL_CT_COLUMN_CONSTRAINT | SQL_CT_COLUMN_DEFAULT |
    // SQL_CT_TABLE_CONSTRAINT and SQL_DT_DROP_TABLE | SQL_DT_RESTRICT | SQL_DT_CASCADE); an
    // INSERT's parameters take their target columns' types in the order of the column list.
    {nullptr, "INSERT INTO PEOPLE (AGE, ID) VALUES (?, ?)", "",
     "SMALLINT 5 0 NULLABLE SIGNED INPUT; INTEGER 10 0 NO_NULLS SIGNED INPUT"},
    {"Engine.11=N", "INSERT INTO PEOPLE (NAME, ID) VALUES (?, ?)", "",
     "VARCHAR 20 0 NULLABLE UNSIGNED INPUT; INTEGER 10 0 NO_NULLS SIGNED INPUT"},
    // So do those of an INSERT's query, a select item or a value a CASE or COALESCE passes on, in
    // every branch of a UNION.
    {nullptr, "INSERT INTO TEXTS (V, ID) SELECT ?, ? FROM PEOPLE WHERE ID = 1", "",
     "VARCHAR 40 0 NULLABLE UNSIGNED INPUT; INTEGER 10 0 NO_NULLS SIGNED INPUT"},
    {nullptr,
     "INSERT INTO TEXTS (ID, LV, WV) SELECT ID + 10, CASE WHEN ID = 1 THEN ? END, COALESCE(?, ?) FROM PEOPLE", "",
     "LONGVARCHAR 2000 0 NULLABLE UNSIGNED INPUT; WVARCHAR 40 0 NULLABLE UNSIGNED INPUT; "
     "WVARCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "INSERT INTO TEXTS (ID, V) SELECT ?, ? FROM PEOPLE UNION SELECT ID, NAME FROM PEOPLE", "",
     "INTEGER 10 0 NO_NULLS SIGNED INPUT; VARCHAR 40 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "UPDATE PEOPLE SET AGE = AGE + 1 WHERE ID = ?", "", "INTEGER 10 0 NULLABLE SIGNED INPUT"},
    {nullptr, "DELETE FROM PEOPLE WHERE CITY IS NULL", "", ""},
    {"CreateTable=5633;DropTable=7", "CREATE TABLE NEW_ONE (A INTEGER NOT NULL, B VARCHAR(10))", "", ""},
    {"CreateTable=5633;DropTable=7", "DROP TABLE DEPTS", "", ""},
    // Procedure calls: the parameters with their directions and the procedure's own types, which
    // are not widened; an argument left out for its default is no parameter; a call's result set
    // is described.
    {"Engine.11=N", "{call STORE.SPLIT_NAME(?, ?, ?, ?)}", "",
     "VARCHAR 40 0 NULLABLE UNSIGNED INPUT; VARCHAR 20 0 NULLABLE UNSIGNED OUTPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT_OUTPUT; CHAR 1 0 NULLABLE UNSIGNED INPUT"},
    {"Engine.11=N", "{call STORE.SPLIT_NAME(?, ?, ?, )}", "",
     "VARCHAR 40 0 NULLABLE UNSIGNED INPUT; VARCHAR 20 0 NULLABLE UNSIGNED OUTPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT_OUTPUT"},
    {"MaxCharLiteralLen=300", "{call STORE.SPLIT_NAME(?, ?, ?, ?)}", "",
     "VARCHAR 40 0 NULLABLE UNSIGNED INPUT; VARCHAR 20 0 NULLABLE UNSIGNED OUTPUT; "
     "INTEGER 10 0 NULLABLE SIGNED INPUT_OUTPUT; CHAR 1 0 NULLABLE UNSIGNED INPUT"},
    {nullptr, "{? = call STORE.ADD_ONE(?)}", "",
     "INTEGER 10 0 NULLABLE SIGNED OUTPUT; INTEGER 10 0 NULLABLE SIGNED INPUT"},
    {nullptr, "{call STORE.LIST_DEPTS()}",
     "DEPT_ID INTEGER 10 0 NO_NULLS SIGNED 4; TITLE VARCHAR 30 0 NULLABLE UNSIGNED 30", ""},
};

std::string DescribeNullabilityText(SQLSMALLINT in_nullable)
{
    static const char* const kNullability[] = {"NO_NULLS", "NULLABLE", "NULLABLE_UNKNOWN"};
    return ((in_nullable >= 0) && (in_nullable <= 2)) ? kNullability[in_nullable]
                                                      : "NULLABILITY" + std::to_string(in_nullable);
}

std::string DescribeDirectionText(SQLLEN in_direction)
{
    switch (in_direction)
    {
    case SQL_PARAM_INPUT:
        return "INPUT";
    case SQL_PARAM_OUTPUT:
        return "OUTPUT";
    case SQL_PARAM_INPUT_OUTPUT:
        return "INPUT_OUTPUT";
    default:
        return "DIRECTION" + std::to_string(static_cast<long long>(in_direction));
    }
}

std::string DescribeJoin(const std::string& io_text, const std::string& in_item)
{
    return io_text.empty() ? in_item : io_text + "; " + in_item;
}

class DescribeTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        SeededOdbc::Register(
            SeededOdbc::Environment("VARAV_TEST_WORK"),
            SeededOdbc::Environment("VARAV_TEST_DRIVER"),
            "[VaravSeeded]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" +
                SeededOdbc::Environment("VARAV_TEST_SEED") + "\n",
            0);
    }

    // Connects to the seeded data source with the extra keys, on a statement that describes its
    // parameters as it prepares them; false when it failed.
    bool ConnectSeeded(const std::string& in_keys)
    {
        if (!SQL_SUCCEEDED(Connect("DSN=VaravSeeded;" + in_keys)))
        {
            return false;
        }
        return SQL_SUCCEEDED(SQLSetStmtAttr(m_statement, SQL_ATTR_ENABLE_AUTO_IPD,
                                            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_TRUE)), 0));
    }

    // Connects again when the keys differ from the current connection's.
    bool ConnectWith(const char* in_keys)
    {
        const std::string keys = (nullptr == in_keys) ? std::string() : std::string(in_keys);
        if (m_connected && (keys == m_keys))
        {
            return true;
        }
        Disconnect();
        m_keys = keys;
        return ConnectSeeded(keys);
    }

    // The result columns as the table writes them.
    std::string Columns()
    {
        SQLSMALLINT count = -1;
        EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(m_statement, &count));
        std::string text;
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(count); ++column)
        {
            const SeededOdbc::ColumnDescription described =
                SeededOdbc::DescribeColumn(m_statement, column, -1);
            EXPECT_EQ(SQL_SUCCESS, described.m_rc);
            SQLLEN octets = -1;
            SQLColAttribute(m_statement, column, SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets);
            SQLCHAR label[256] = {0};
            SQLSMALLINT labelLength = 0;
            SQLColAttribute(m_statement, column, SQL_DESC_LABEL, label,
                            static_cast<SQLSMALLINT>(sizeof(label)), &labelLength, nullptr);
            const std::string& shown = described.m_name;
            EXPECT_EQ(shown, std::string(reinterpret_cast<const char*>(label)))
                << "the label of column " << column;
            text = DescribeJoin(
                text, SeededOdbc::ShownName(shown) + " " + SeededOdbc::SqlTypeName(described.m_type) + " " +
                          std::to_string(static_cast<unsigned long long>(described.m_size)) + " " +
                          std::to_string(described.m_digits) + " " +
                          DescribeNullabilityText(described.m_nullable) + " " +
                          ((SQL_TRUE == described.m_unsigned) ? "UNSIGNED" : "SIGNED") + " " +
                          std::to_string(static_cast<long long>(octets)));
        }
        return text;
    }

    // The parameters as the table writes them.
    std::string Params()
    {
        SQLSMALLINT count = -1;
        EXPECT_EQ(SQL_SUCCESS, SQLNumParams(m_statement, &count));
        SQLHDESC ipd = SQL_NULL_HDESC;
        SQLGetStmtAttr(m_statement, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr);
        std::string text;
        for (SQLUSMALLINT param = 1; param <= static_cast<SQLUSMALLINT>(count); ++param)
        {
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            EXPECT_EQ(SQL_SUCCESS, SQLDescribeParam(m_statement, param, &type, &size, &digits, &nullable));
            SQLSMALLINT isUnsigned = -1;
            SQLGetDescField(ipd, static_cast<SQLSMALLINT>(param), SQL_DESC_UNSIGNED, &isUnsigned, 0, nullptr);
            SQLSMALLINT direction = 0;
            SQLGetDescField(ipd, static_cast<SQLSMALLINT>(param), SQL_DESC_PARAMETER_TYPE, &direction, 0,
                            nullptr);
            text = DescribeJoin(text, SeededOdbc::SqlTypeName(type) + " " +
                                          std::to_string(static_cast<unsigned long long>(size)) + " " +
                                          std::to_string(digits) + " " + DescribeNullabilityText(nullable) +
                                          " " + ((SQL_TRUE == isUnsigned) ? "UNSIGNED" : "SIGNED") + " " +
                                          DescribeDirectionText(direction));
        }
        return text;
    }

    std::string m_keys;
};

TEST_F(DescribeTest, PreparedStatementsDescribeTheirColumnsAndParameters)
{
    for (const DescribeCase& c : kDescribeCases)
    {
        SCOPED_TRACE(c.m_sql);
        ASSERT_TRUE(ConnectWith(c.m_keys));
        const SeededOdbc::Diagnostic outcome = Prepare(c.m_sql);
        EXPECT_TRUE(SQL_SUCCEEDED(outcome.m_rc)) << outcome.m_state << " " << outcome.m_message;
        if (!SQL_SUCCEEDED(outcome.m_rc))
        {
            continue;
        }
        EXPECT_EQ(c.m_columns, Columns());
        EXPECT_EQ(c.m_params, Params());
    }
}

// Describing needs no execution: the description is there before SQLExecute (which runs a query
// or a change of data, here on no row), and the result
// columns and the parameter count stay after it (the application's SQLBindParameter rewrites the
// parameter's own description, as ODBC says).
TEST_F(DescribeTest, ExecutingAPreparedStatementKeepsItsDescription)
{
    ASSERT_TRUE(ConnectWith(nullptr));
    const char* const kStatements[] = {"SELECT ID, NAME FROM PEOPLE WHERE AGE > ?",
                                       "DELETE FROM PEOPLE WHERE ID = ?"};
    for (const char* sql : kStatements)
    {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(sql).m_rc));
        const std::string columns = Columns();
        SQLSMALLINT params = -1;
        SQLNumParams(m_statement, &params);
        EXPECT_EQ(1, params);
        SQLINTEGER value = 30;
        SQLLEN indicator = sizeof(value);
        ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                                0, &value, sizeof(value), &indicator));
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        const bool isQuery = (0 == std::string(sql).compare(0, 6, "SELECT"));
        // A DELETE of no row answers SQL_NO_DATA.
        EXPECT_EQ(isQuery ? SQL_SUCCESS : SQL_NO_DATA, executed.m_rc) << executed.m_message;
        EXPECT_EQ("", executed.m_state) << executed.m_message;
        EXPECT_EQ(columns, Columns());
        // Back to the prepared state: SQL_CLOSE also after a statement without a cursor, where
        // SQLCloseCursor would be refused (24000) and leave the statement executed.
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLSMALLINT after = -1;
        SQLNumParams(m_statement, &after);
        EXPECT_EQ(params, after);
        EXPECT_EQ("INTEGER 10 0 NULLABLE SIGNED INPUT", Params());
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
    }
}

// What a parameter of unlimited length joins into is unlimited too, never past what a 32-bit
// length field holds; its bytes (two a character) are given as the largest SQLLEN where they pass
// it (a 32-bit SQLLEN), never wrapped into a negative number.
TEST_F(DescribeTest, WhatAParameterOfUnlimitedLengthJoinsIntoIsUnlimited)
{
    ASSERT_TRUE(ConnectWith(nullptr));
    ASSERT_TRUE(SQL_SUCCEEDED(
        Prepare("SELECT CONCAT(?, 'a') AS J, ? || 'x' AS K, CONCAT('ab', CONCAT(?, 'c')) AS L FROM PEOPLE").m_rc));
    const std::string octets =
        std::to_string(std::min<unsigned long long>(4294967294ULL, std::numeric_limits<SQLLEN>::max()));
    EXPECT_EQ("J WLONGVARCHAR 2147483647 0 NULLABLE_UNKNOWN UNSIGNED " + octets +
                  "; K WLONGVARCHAR 2147483647 0 NULLABLE_UNKNOWN UNSIGNED " + octets +
                  "; L WLONGVARCHAR 2147483647 0 NULLABLE_UNKNOWN UNSIGNED " + octets,
              Columns());
    EXPECT_EQ("WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT; "
              "WLONGVARCHAR 0 0 NULLABLE UNSIGNED INPUT",
              Params());
    for (const SQLUSMALLINT field : {SQL_DESC_LENGTH, SQL_DESC_DISPLAY_SIZE})
    {
        SQLLEN value = -1;
        EXPECT_EQ(SQL_SUCCESS, SQLColAttribute(m_statement, 1, field, nullptr, 0, nullptr, &value));
        EXPECT_EQ(2147483647, value) << "field " << field;
    }
}

// A parameter bound as it was described, without a size (as DBD::ODBC binds one described with
// size 0), takes a value of any length, and the result columns made of it, described again after
// the execution, hold the whole value: an application that reads them into a buffer of the
// described size reads it whole. So do those of a parameter bound with the value's own length.
TEST_F(DescribeTest, ResultsOfAParameterBoundWithoutASizeHoldItsValue)
{
    ASSERT_TRUE(ConnectWith(nullptr));
    struct Case
    {
        const char* m_sql;
        const char* m_suffix; // what the statement adds to the value
    };
    const Case kCases[] = {
        {"SELECT CONCAT(?, 'a') FROM PEOPLE WHERE ID = 1", "a"},
        {"SELECT ? || 'a' FROM PEOPLE WHERE ID = 1", "a"},
        {"SELECT COALESCE(?, 'abc') FROM PEOPLE WHERE ID = 1", ""},
        {"SELECT UCASE(?) FROM PEOPLE WHERE ID = 1", ""},
        {"SELECT CONCAT(?, NAME) FROM PEOPLE WHERE ID = 1", "Ann"},
    };
    const std::string value(300, 'X');
    for (const Case& c : kCases)
    {
        for (const SQLULEN size : {static_cast<SQLULEN>(0), static_cast<SQLULEN>(value.size())})
        {
            SCOPED_TRACE(std::string(c.m_sql) + ", bound with size " + std::to_string(size));
            ASSERT_TRUE(SQL_SUCCEEDED(Prepare(c.m_sql).m_rc));
            SQLLEN length = static_cast<SQLLEN>(value.size());
            ASSERT_EQ(SQL_SUCCESS,
                      SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_WLONGVARCHAR, size, 0,
                                       const_cast<char*>(value.c_str()), length, &length));
            const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
            ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
            const SeededOdbc::ColumnDescription described = SeededOdbc::DescribeColumn(m_statement, 1, -1);
            const std::string expected = value + c.m_suffix;
            EXPECT_LE(expected.size(), described.m_size);
            // A buffer of the described size, as an application sizes it (at most 64 KiB here).
            std::vector<char> buffer(std::min<SQLULEN>(described.m_size, 65536) + 1);
            SQLLEN indicator = 0;
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(m_statement));
            EXPECT_EQ(SQL_SUCCESS, SQLGetData(m_statement, 1, SQL_C_CHAR, buffer.data(),
                                              static_cast<SQLLEN>(buffer.size()), &indicator));
            EXPECT_EQ(expected, std::string(buffer.data()));
            SQLFreeStmt(m_statement, SQL_CLOSE);
            SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        }
    }
}

// What a function over a parameter gives for a value.
enum class BoundOnceResult
{
    SAME,
    UPPER,
    LOWER,
    WITH_A,
    WITH_X,
    WITH_ANN,
    TWICE
};

std::string BoundOnceExpected(BoundOnceResult in_result, const std::string& in_value)
{
    std::string text = in_value;
    switch (in_result)
    {
    case BoundOnceResult::UPPER:
        std::transform(text.begin(), text.end(), text.begin(), [](char in_c) { return std::toupper(in_c); });
        return text;
    case BoundOnceResult::LOWER:
        std::transform(text.begin(), text.end(), text.begin(), [](char in_c) { return std::tolower(in_c); });
        return text;
    case BoundOnceResult::WITH_A:
        return text + "a";
    case BoundOnceResult::WITH_X:
        return text + "x";
    case BoundOnceResult::WITH_ANN:
        return text + "Ann";
    case BoundOnceResult::TWICE:
        return text + text;
    default:
        return text;
    }
}

// A statement prepared once and executed again and again with longer and shorter values, each bound
// as text of its own length (narrow, or wide and read wide), as an application that binds its result
// column once runs it: bound after SQLPrepare at the size described then, or after the first
// execution at the size described then (as an application sizes a buffer, at most 64 KiB here), the
// column reads every value whole, never cut (01004); and the column is described after every
// execution as after SQLPrepare.
TEST_F(DescribeTest, AColumnBoundOnceReadsTheValueOfEveryExecutionWhole)
{
    ASSERT_TRUE(ConnectWith(nullptr));
    struct Case
    {
        const char* m_sql;
        BoundOnceResult m_result;
    };
    const Case kCases[] = {
        {"SELECT CONCAT(?, 'a') FROM PEOPLE WHERE ID = 1", BoundOnceResult::WITH_A},
        {"SELECT ? || 'x' FROM PEOPLE WHERE ID = 1", BoundOnceResult::WITH_X},
        {"SELECT CONCAT(?, NAME) FROM PEOPLE WHERE ID = 1", BoundOnceResult::WITH_ANN},
        {"SELECT UCASE(?) FROM PEOPLE WHERE ID = 1", BoundOnceResult::UPPER},
        {"SELECT {fn LCASE(?)} FROM PEOPLE WHERE ID = 1", BoundOnceResult::LOWER},
        {"SELECT COALESCE(?, 'abc') FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT {fn IFNULL(?, 'abc')} FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT NULLIF(?, 'zz') FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT CASE WHEN ID = 1 THEN ? ELSE 'abc' END FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT SUBSTRING(?, 1, 400) FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT LEFT(?, 400) FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT RIGHT(?, 400) FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT REPLACE(?, 'q', 'r') FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT LTRIM(?) FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT RTRIM(?) FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT REPEAT(?, 2) FROM PEOPLE WHERE ID = 1", BoundOnceResult::TWICE},
        // Beyond the function: a UNION's column beside a shorter one, a scalar sub-query, a
        // function over COALESCE.
        {"SELECT ? || 'x' FROM PEOPLE WHERE ID = 1 UNION SELECT TITLE FROM DEPTS WHERE DEPT_ID = 0",
         BoundOnceResult::WITH_X},
        {"SELECT (SELECT ? || 'x' FROM DEPTS WHERE DEPT_ID = 10) FROM PEOPLE WHERE ID = 1",
         BoundOnceResult::WITH_X},
        {"SELECT UCASE(COALESCE(?, 'abc')) FROM PEOPLE WHERE ID = 1", BoundOnceResult::UPPER},
        // Beside a column of 20 characters.
        {"SELECT COALESCE(?, NAME) FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT CASE WHEN ID = 1 THEN ? ELSE CITY END FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
        {"SELECT INSERT(?, 1, 0, '') FROM PEOPLE WHERE ID = 1", BoundOnceResult::SAME},
    };
    const std::string kValues[] = {"a", "aB", "aBc", "aBcD", std::string(300, 'b'), "a"};
    for (const Case& c : kCases)
    {
        for (const bool isWide : {false, true})
        {
            for (const bool isBoundAfterExecution : {false, true})
            {
                SCOPED_TRACE(std::string(c.m_sql) + (isWide ? ", wide" : ", narrow") +
                             (isBoundAfterExecution ? ", bound after the first execution"
                                                    : ", bound after SQLPrepare"));
                ASSERT_TRUE(SQL_SUCCEEDED(Prepare(c.m_sql).m_rc));
                const std::string prepared = Columns();
                const SQLSMALLINT cType = isWide ? SQL_C_WCHAR : SQL_C_CHAR;
                const size_t unit = isWide ? sizeof(SQLWCHAR) : 1;
                std::vector<unsigned char> column;
                SQLLEN columnLength = 0;
                const auto bindColumn = [&]()
                {
                    const SeededOdbc::ColumnDescription described =
                        SeededOdbc::DescribeColumn(m_statement, 1, -1);
                    column.assign((std::min<SQLULEN>(described.m_size, 65536) + 1) * unit, 0);
                    return SQLBindCol(m_statement, 1, cType, column.data(),
                                      static_cast<SQLLEN>(column.size()), &columnLength);
                };
                if (!isBoundAfterExecution)
                {
                    ASSERT_EQ(SQL_SUCCESS, bindColumn());
                }
                for (size_t i = 0; i < sizeof(kValues) / sizeof(kValues[0]); ++i)
                {
                    const std::string& value = kValues[i];
                    SCOPED_TRACE("value of " + std::to_string(value.size()) + " characters");
                    std::vector<SQLWCHAR> wide(value.begin(), value.end());
                    wide.push_back(0);
                    SQLLEN length = static_cast<SQLLEN>(value.size() * unit);
                    SQLPOINTER data = isWide ? static_cast<SQLPOINTER>(wide.data())
                                             : static_cast<SQLPOINTER>(const_cast<char*>(value.c_str()));
                    ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, cType,
                                                            isWide ? SQL_WVARCHAR : SQL_VARCHAR, value.size(),
                                                            0, data, length, &length));
                    const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
                    ASSERT_EQ(SQL_SUCCESS, executed.m_rc) << executed.m_state << " " << executed.m_message;
                    EXPECT_EQ(prepared, Columns());
                    if (isBoundAfterExecution && (0 == i))
                    {
                        ASSERT_EQ(SQL_SUCCESS, bindColumn());
                    }
                    const SeededOdbc::Diagnostic fetched = Outcome(SQLFetch(m_statement));
                    EXPECT_EQ(SQL_SUCCESS, fetched.m_rc) << fetched.m_state << " " << fetched.m_message;
                    const std::string expected = BoundOnceExpected(c.m_result, value);
                    std::string read;
                    for (size_t at = 0; at + unit <= column.size(); at += unit)
                    {
                        const unsigned int code =
                            isWide ? *reinterpret_cast<const SQLWCHAR*>(&column[at]) : column[at];
                        if (0 == code)
                        {
                            break;
                        }
                        read += static_cast<char>(code);
                    }
                    EXPECT_EQ(expected, read);
                    EXPECT_EQ(static_cast<SQLLEN>(expected.size() * unit), columnLength);
                    SQLFreeStmt(m_statement, SQL_CLOSE);
                }
                SQLFreeStmt(m_statement, SQL_UNBIND);
                SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
            }
        }
    }
}

// A statement refused while it is prepared leaves nothing described; the next one prepared on the
// same handle is described as usual.
TEST_F(DescribeTest, ARefusedPrepareDescribesNothing)
{
    ASSERT_TRUE(ConnectWith(nullptr));
    ASSERT_TRUE(SQL_SUCCEEDED(Prepare("SELECT ID FROM PEOPLE WHERE AGE = ?").m_rc));
    const SeededOdbc::Diagnostic refused = Prepare("SELECT NOSUCH FROM PEOPLE WHERE ID = ?");
    EXPECT_EQ(SQL_ERROR, refused.m_rc);
    EXPECT_EQ("42S22", refused.m_state);
    SQLSMALLINT count = -1;
    EXPECT_EQ(SQL_ERROR, SQLNumResultCols(m_statement, &count));
    ASSERT_TRUE(SQL_SUCCEEDED(Prepare("SELECT NAME FROM PEOPLE").m_rc));
    EXPECT_EQ("NAME VARCHAR 20 0 NULLABLE UNSIGNED 20", Columns());
    EXPECT_EQ("", Params());
}

} // namespace
