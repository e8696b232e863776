// Statements with the exact SQL-92 text the generator writes for them, in LIMIT and in TOP mode,
// shared by the text tests and the round-trip tests.
#ifndef VARAV_TESTS_SQLENGINE_PARSER_GENERATORTEXTCASES_H
#define VARAV_TESTS_SQLENGINE_PARSER_GENERATORTEXTCASES_H

namespace Varav
{
namespace Tests
{

// One statement with the text expected from the generator in each of its two modes. The comparison
// is on exact text, so odd blanks such as those in COUNT(* ) or "{? =  CALL" are part of the
// expectation and must not be tidied. Either expected column may hold "-" and a message key
// instead of SQL, which means that the mode refuses the statement; the two cannot be confused,
// because the SQL texts in these tables begin with SELECT, a bracket or a brace.
struct TextCase
{
    const char* m_sql;
    // The text in LIMIT mode; in TOP mode too unless m_top says otherwise.
    const char* m_limit;
    // Null means that TOP mode gives the same text, or the same refusal, as m_limit. It has to be
    // filled in wherever a row limit is written, at any depth, because the limit then moves: LIMIT
    // 5 at the end of a query becomes TOP 5 right after SELECT or SELECT DISTINCT. With null in
    // such a row, TOP mode would be held to the LIMIT text.
    const char* m_top;
};

// Names come back in double quotes even when the input had none, keywords in upper case and blanks
// normalised, while an omitted schema as in c..t.col stays an empty place between two dots. TOP
// and LIMIT in the input are equivalent, so each is also written in the other form. A limit given
// as ? is the exception: it is accepted only in the mode that leaves it where it stood. Moving
// LIMIT ? to the front would put it ahead of the markers for b and c, and markers are matched to
// values by position.
inline const TextCase kNamesAndClauses[] = {
    {"SELECT a FROM t", "SELECT \"a\" FROM \"t\"", nullptr},
    {"SELECT \"a\"\"b\", \"Mixed Case\" FROM \"x\".\"y\"", "SELECT \"a\"\"b\", \"Mixed Case\" FROM \"x\".\"y\"", nullptr},
    {"SELECT * FROM c.s.t", "SELECT * FROM \"c\".\"s\".\"t\"", nullptr},
    {"SELECT t.*, s.t.*, c.s.t.* FROM c.s.t", "SELECT \"t\".*, \"s\".\"t\".*, \"c\".\"s\".\"t\".* FROM \"c\".\"s\".\"t\"",
     nullptr},
    {"SELECT c..t.col, s.t.col FROM t", "SELECT \"c\"..\"t\".\"col\", \"s\".\"t\".\"col\" FROM \"t\"", nullptr},
    {"SELECT a AS x, b y FROM t", "SELECT \"a\" AS \"x\", \"b\" AS \"y\" FROM \"t\"", nullptr},
    {"SELECT t1.a FROM t AS t1", "SELECT \"t1\".\"a\" FROM \"t\" AS \"t1\"", nullptr},
    {"SELECT a, COUNT(*) FROM t WHERE b > 1 GROUP BY a, c HAVING COUNT(*) > 2 ORDER BY a DESC, 2 ASC, c",
     "SELECT \"a\", COUNT(* ) FROM \"t\" WHERE \"b\" > 1 GROUP BY \"a\", \"c\" HAVING COUNT(* ) > 2 ORDER BY \"a\" DESC, 2 "
     "ASC, \"c\"",
     nullptr},
    {"SELECT DISTINCT TOP 5 a FROM t", "SELECT DISTINCT \"a\" FROM \"t\" LIMIT 5", "SELECT DISTINCT TOP 5 \"a\" FROM \"t\""},
    {"SELECT a FROM t LIMIT 5", "SELECT \"a\" FROM \"t\" LIMIT 5", "SELECT TOP 5 \"a\" FROM \"t\""},
    {"SELECT a FROM t WHERE b = 1 ORDER BY a LIMIT 3", "SELECT \"a\" FROM \"t\" WHERE \"b\" = 1 ORDER BY \"a\" LIMIT 3",
     "SELECT TOP 3 \"a\" FROM \"t\" WHERE \"b\" = 1 ORDER BY \"a\""},
    {"SELECT ALL a FROM t", "SELECT ALL \"a\" FROM \"t\"", nullptr},
    {"SELECT 1", "SELECT 1", nullptr},
    {"  select a\n from t  ", "SELECT \"a\" FROM \"t\"", nullptr},
    {"SELECT a FROM t WHERE b = ? AND c IN (?, ?) LIMIT ?",
     "SELECT \"a\" FROM \"t\" WHERE (\"b\" = ? AND \"c\" IN (?, ?)) LIMIT ?", "-FeatureNotSupported"},
    {"SELECT TOP ? a FROM t WHERE b = ?", "-FeatureNotSupported", "SELECT TOP ? \"a\" FROM \"t\" WHERE \"b\" = ?"},
    {"SELECT USER, a = b FROM t", "SELECT USER, \"a\" = \"b\" FROM \"t\"", nullptr},
};

// Literal text is carried over rather than evaluated, so 010 and 1E3 keep their spelling, and a
// quote inside a value is written doubled again. The escapes {d}, {t} and {ts} turn into the DATE,
// TIME and TIMESTAMP forms. Intervals are normalised: a sign in front moves inside the quotes and
// outer blanks go, so -' 1 02:03:04 ' becomes '-1 02:03:04'. A precision left out is written as 9,
// giving DAY(9) or SECOND(9, 9), and YEAR TO YEAR shrinks to YEAR(9).
inline const TextCase kLiterals[] = {
    {"SELECT 'it''s', '', 1.5, 1E3, 010, NULL FROM t", "SELECT 'it''s', '', 1.5, 1E3, 010, NULL FROM \"t\"", nullptr},
    {"SELECT {d '2000-01-01'}, {t '10:00:00'}, {ts '2000-01-01 10:00:00'} FROM t",
     "SELECT DATE '2000-01-01', TIME '10:00:00', TIMESTAMP '2000-01-01 10:00:00' FROM \"t\"", nullptr},
    {"SELECT DATE '2000-01-01', TIME '10:00:00', TIMESTAMP '2000-01-01 10:00:00' FROM t",
     "SELECT DATE '2000-01-01', TIME '10:00:00', TIMESTAMP '2000-01-01 10:00:00' FROM \"t\"", nullptr},
    // The value of a date literal cannot end the literal.
    {"SELECT a FROM t WHERE d = {d '2000-01-01'' OR ''a''=''a'}",
     "SELECT \"a\" FROM \"t\" WHERE \"d\" = DATE '2000-01-01'' OR ''a''=''a'", nullptr},
    {"SELECT a FROM t WHERE d = {ts '2000-01-01 00:00:00'') --'}",
     "SELECT \"a\" FROM \"t\" WHERE \"d\" = TIMESTAMP '2000-01-01 00:00:00'') --'", nullptr},
    {"SELECT INTERVAL '3' DAY FROM t", "SELECT INTERVAL '3' DAY(9) FROM \"t\"", nullptr},
    {"SELECT INTERVAL -' 1 02:03:04 ' DAY(2) TO SECOND(6) FROM t",
     "SELECT INTERVAL '-1 02:03:04' DAY(2) TO SECOND(6) FROM \"t\"", nullptr},
    {"SELECT INTERVAL +'5' MONTH FROM t", "SELECT INTERVAL '+5' MONTH(9) FROM \"t\"", nullptr},
    {"SELECT INTERVAL '1.5' SECOND(2, 3), INTERVAL '1' SECOND FROM t",
     "SELECT INTERVAL '1.5' SECOND(2, 3), INTERVAL '1' SECOND(9, 9) FROM \"t\"", nullptr},
    {"SELECT INTERVAL '1-2' YEAR(4) TO MONTH, INTERVAL '1' YEAR TO YEAR FROM t",
     "SELECT INTERVAL '1-2' YEAR(4) TO MONTH, INTERVAL '1' YEAR(9) FROM \"t\"", nullptr},
    {"SELECT INTERVAL '1:2' HOUR TO MINUTE, INTERVAL '1:2.5' MINUTE TO SECOND(1), {INTERVAL '7' HOUR} FROM t",
     "SELECT INTERVAL '1:2' HOUR(9) TO MINUTE, INTERVAL '1:2.5' MINUTE(9) TO SECOND(1), INTERVAL '7' HOUR(9) FROM \"t\"",
     nullptr},
    // Nor can the value of an interval literal.
    {"SELECT a FROM t WHERE d > INTERVAL '1'' DAY) OR (1=1' DAY",
     "SELECT \"a\" FROM \"t\" WHERE \"d\" > INTERVAL '1'' DAY) OR (1=1' DAY(9)", nullptr},
};

// Arithmetic, concatenation, AND, OR and NOT get brackets from the shape of the tree, so the text
// does not lean on the reader's precedence rules: a + b * c - d / e becomes ((a + (b * c)) - (d /
// e)), and a chain such as a || b || 'c' groups from the left. Comparisons and other predicates
// get none of their own. Two minus signs must not touch, since -- starts a comment in SQL; hence
// -(-a) keeps its brackets, a - -b keeps its blank and - -1 is folded to 1. The limit of a nested
// query follows the mode as well.
inline const TextCase kExpressions[] = {
    {"SELECT a || b, a || b || 'c' FROM t", "SELECT (\"a\" || \"b\"), ((\"a\" || \"b\") || 'c') FROM \"t\"", nullptr},
    {"SELECT a + b * c - d / e FROM t", "SELECT ((\"a\" + (\"b\" * \"c\")) - (\"d\" / \"e\")) FROM \"t\"", nullptr},
    {"SELECT -(-a), -(-1), - -1, -a, -1 FROM t", "SELECT -(-\"a\"), -(-1), 1, -\"a\", -1 FROM \"t\"", nullptr},
    {"SELECT a - -b FROM t", "SELECT (\"a\" - -\"b\") FROM \"t\"", nullptr},
    {"SELECT a FROM t WHERE a <> 1 OR b != 2", "SELECT \"a\" FROM \"t\" WHERE (\"a\" <> 1 OR \"b\" <> 2)", nullptr},
    {"SELECT a FROM t WHERE a < 1 AND b <= 2 AND c > 3 OR d >= 4",
     "SELECT \"a\" FROM \"t\" WHERE (((\"a\" < 1 AND \"b\" <= 2) AND \"c\" > 3) OR \"d\" >= 4)", nullptr},
    {"SELECT a FROM t WHERE NOT (a = 1 AND NOT b = 2)",
     "SELECT \"a\" FROM \"t\" WHERE (NOT (\"a\" = 1 AND (NOT \"b\" = 2)))", nullptr},
    {"SELECT a FROM t WHERE (a, b) = (1, 2)", "SELECT \"a\" FROM \"t\" WHERE (\"a\", \"b\") = (1, 2)", nullptr},
    {"SELECT (SELECT MAX(b) FROM u) FROM t", "SELECT (SELECT MAX(\"b\") FROM \"u\") FROM \"t\"", nullptr},
    {"SELECT a FROM t WHERE a BETWEEN 1 AND 5 AND b NOT BETWEEN c AND d + 1",
     "SELECT \"a\" FROM \"t\" WHERE (\"a\" BETWEEN 1 AND 5 AND \"b\" NOT BETWEEN \"c\" AND (\"d\" + 1))", nullptr},
    {"SELECT a FROM t WHERE a LIKE 'x%' AND b NOT LIKE 'y\\_%' ESCAPE '\\'",
     "SELECT \"a\" FROM \"t\" WHERE (\"a\" LIKE 'x%' AND \"b\" NOT LIKE 'y\\_%' ESCAPE '\\')", nullptr},
    {"SELECT a FROM t WHERE a IS NULL OR b IS NOT NULL",
     "SELECT \"a\" FROM \"t\" WHERE (\"a\" IS NULL OR \"b\" IS NOT NULL)", nullptr},
    {"SELECT a FROM t WHERE a IN (1, 2) AND b NOT IN (SELECT c FROM u)",
     "SELECT \"a\" FROM \"t\" WHERE (\"a\" IN (1, 2) AND \"b\" NOT IN (SELECT \"c\" FROM \"u\"))", nullptr},
    {"SELECT a FROM t WHERE EXISTS (SELECT * FROM u WHERE u.x = t.x)",
     "SELECT \"a\" FROM \"t\" WHERE EXISTS (SELECT * FROM \"u\" WHERE \"u\".\"x\" = \"t\".\"x\")", nullptr},
    {"SELECT a FROM t WHERE a = ANY (SELECT b FROM u) AND a <> ALL (SELECT c FROM v)",
     "SELECT \"a\" FROM \"t\" WHERE (\"a\" = ANY (SELECT \"b\" FROM \"u\") AND \"a\" <> ALL (SELECT \"c\" FROM \"v\"))",
     nullptr},
    {"SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b LIMIT 1)",
     "SELECT \"a\" FROM \"t\" WHERE \"a\" IN (SELECT \"b\" FROM \"u\" ORDER BY \"b\" LIMIT 1)",
     "SELECT \"a\" FROM \"t\" WHERE \"a\" IN (SELECT TOP 1 \"b\" FROM \"u\" ORDER BY \"b\")"},
    {"SELECT CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END, CASE WHEN a > 1 THEN b END FROM t",
     "SELECT CASE \"a\" WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END, CASE WHEN \"a\" > 1 THEN \"b\" END FROM \"t\"",
     nullptr},
    {"SELECT NULLIF(a, 0), COALESCE(a, b, 0) FROM t", "SELECT NULLIF(\"a\", 0), COALESCE(\"a\", \"b\", 0) FROM \"t\"",
     nullptr},
};

// The {fn ...} wrapper is dropped and the function name keeps the case it was written in. A
// delimited function name loses its quotes only when it is a plain word: "ok_name" is written
// bare, while "a""b" stays quoted with its inner quote doubled. In CAST, SQL_CHAR(010) stays bare,
// but INTEGER and DECIMAL are written as quoted names, the latter with its arguments joined as
// (10,2). The blanks in COUNT(* ), in SQL_INTEGER ) and after EXTRACT are part of the expected
// text.
inline const TextCase kFunctions[] = {
    {"SELECT {fn UCASE(a)}, lower(b), {fn NOW()}, f() FROM t", "SELECT UCASE(\"a\"), lower(\"b\"), NOW(), f() FROM \"t\"",
     nullptr},
    // A delimited name never becomes SQL of its own.
    {"SELECT \"x) FROM t; DROP TABLE u; --\"(1) FROM t", "SELECT \"x) FROM t; DROP TABLE u; --\"(1) FROM \"t\"", nullptr},
    {"SELECT \"a\"\"b\"(1), \"ok_name\"(2) FROM t", "SELECT \"a\"\"b\"(1), ok_name(2) FROM \"t\"", nullptr},
    {"SELECT CONVERT(a, SQL_VARCHAR(10)), {fn CONVERT(b, SQL_INTEGER)} FROM t",
     "SELECT CONVERT(\"a\", SQL_VARCHAR(10) ), CONVERT(\"b\", SQL_INTEGER ) FROM \"t\"", nullptr},
    {"SELECT CAST(c AS SQL_CHAR(010)), CAST(d AS INTEGER) FROM t",
     "SELECT CAST(\"c\" AS SQL_CHAR(010)), CAST(\"d\" AS \"INTEGER\") FROM \"t\"", nullptr},
    {"SELECT CAST(c AS DECIMAL(10, 2)) FROM t", "SELECT CAST(\"c\" AS \"DECIMAL\"(10,2)) FROM \"t\"", nullptr},
    {"SELECT EXTRACT(YEAR FROM d), {fn TIMESTAMPADD(SQL_TSI_DAY, 1, d)} FROM t",
     "SELECT EXTRACT (YEAR FROM \"d\"), TIMESTAMPADD(SQL_TSI_DAY, 1, \"d\") FROM \"t\"", nullptr},
    {"SELECT {fn LEFT(a, 2)}, {fn RIGHT(a, 1)}, {fn USER()} FROM t",
     "SELECT LEFT(\"a\", 2), RIGHT(\"a\", 1), USER() FROM \"t\"", nullptr},
    {"SELECT COUNT(*), COUNT(DISTINCT a), SUM(ALL b), AVG(c), MIN(d), MAX(e) FROM t",
     "SELECT COUNT(* ), COUNT(DISTINCT \"a\"), SUM(ALL \"b\"), AVG(\"c\"), MIN(\"d\"), MAX(\"e\") FROM \"t\"", nullptr},
    {"SELECT STDDEV(f), STDDEV_POP(g), VAR(h), VAR_POP(i), median(DISTINCT j) FROM t",
     "SELECT STDDEV(\"f\"), STDDEV_POP(\"g\"), VAR(\"h\"), VAR_POP(\"i\"), median(DISTINCT \"j\") FROM \"t\"", nullptr},
};

// Explicit joins are bracketed from the left, and short forms are written out, so JOIN becomes
// INNER JOIN and LEFT JOIN becomes LEFT OUTER JOIN. A comma in FROM becomes CROSS JOIN without
// brackets around the whole, and the {oj} escape is kept. UNION is wrapped in outer brackets while
// EXCEPT is not, which still leaves the left-to-right grouping of a mixed chain visible. A limit
// after the last operand of a UNION belongs to that operand and is written inside its brackets. A
// call keeps the difference between p() and a name without brackets.
inline const TextCase kTablesAndQueries[] = {
    {"SELECT * FROM a JOIN b ON a.x = b.x LEFT JOIN c ON b.y = c.y",
     "SELECT * FROM ((\"a\" INNER JOIN \"b\" ON \"a\".\"x\" = \"b\".\"x\" ) LEFT OUTER JOIN \"c\" ON \"b\".\"y\" = \"c\".\"y\" )",
     nullptr},
    {"SELECT * FROM a RIGHT OUTER JOIN b ON a.x = b.x, c FULL JOIN d ON c.z = d.z",
     "SELECT * FROM (\"a\" RIGHT OUTER JOIN \"b\" ON \"a\".\"x\" = \"b\".\"x\" ) CROSS JOIN (\"c\" FULL OUTER JOIN \"d\" ON "
     "\"c\".\"z\" = \"d\".\"z\" )",
     nullptr},
    {"SELECT * FROM a CROSS JOIN b", "SELECT * FROM (\"a\" CROSS JOIN \"b\")", nullptr},
    {"SELECT * FROM a, b, c", "SELECT * FROM \"a\" CROSS JOIN \"b\" CROSS JOIN \"c\"", nullptr},
    {"SELECT * FROM {oj a LEFT OUTER JOIN b ON a.x = b.x}",
     "SELECT * FROM {OJ \"a\" LEFT OUTER JOIN \"b\" ON \"a\".\"x\" = \"b\".\"x\" }", nullptr},
    {"SELECT x.c FROM (SELECT a FROM t LIMIT 2) x (c)", "SELECT \"x\".\"c\" FROM (SELECT \"a\" FROM \"t\" LIMIT 2) AS \"x\"(\"c\")",
     "SELECT \"x\".\"c\" FROM (SELECT TOP 2 \"a\" FROM \"t\") AS \"x\"(\"c\")"},
    {"SELECT a FROM t UNION SELECT b FROM u", "((SELECT \"a\" FROM \"t\") UNION (SELECT \"b\" FROM \"u\"))", nullptr},
    {"SELECT a FROM t UNION ALL SELECT b FROM u LIMIT 5",
     "((SELECT \"a\" FROM \"t\") UNION ALL (SELECT \"b\" FROM \"u\" LIMIT 5))",
     "((SELECT \"a\" FROM \"t\") UNION ALL (SELECT TOP 5 \"b\" FROM \"u\"))"},
    {"SELECT a FROM t EXCEPT SELECT a FROM u", "(SELECT \"a\" FROM \"t\") EXCEPT (SELECT \"a\" FROM \"u\")", nullptr},
    {"SELECT a FROM t EXCEPT ALL SELECT a FROM u", "(SELECT \"a\" FROM \"t\") EXCEPT ALL (SELECT \"a\" FROM \"u\")",
     nullptr},
    {"SELECT a FROM t UNION SELECT a FROM u EXCEPT SELECT a FROM v",
     "((SELECT \"a\" FROM \"t\") UNION (SELECT \"a\" FROM \"u\")) EXCEPT (SELECT \"a\" FROM \"v\")", nullptr},
    {"{call p(?, 1)}", "{CALL \"p\" (?, 1) }", nullptr},
    {"{? = call s.p}", "{? =  CALL \"s\".\"p\" }", nullptr},
    {"{call p()}", "{CALL \"p\" () }", nullptr},
};

// Statements the generator does not write; the text is "-" and the message key.
inline const TextCase kRefused[] = {
    {"INSERT INTO t VALUES (1)", "-FeatureNotSupported", nullptr},
    {"UPDATE t SET a = 1", "-FeatureNotSupported", nullptr},
    {"DELETE FROM t WHERE a = 1", "-FeatureNotSupported", nullptr},
    {"CREATE TABLE t (a INTEGER)", "-FeatureNotSupported", nullptr},
    {"CREATE INDEX i ON t (a)", "-FeatureNotSupported", nullptr},
    {"CREATE VIEW v AS SELECT a FROM t", "-FeatureNotSupported", nullptr},
    {"ALTER TABLE t ADD b INTEGER", "-FeatureNotSupported", nullptr},
    {"DROP TABLE t", "-FeatureNotSupported", nullptr},
    {"DROP INDEX i ON t", "-FeatureNotSupported", nullptr},
    {"DROP VIEW v CASCADE", "-FeatureNotSupported", nullptr},
    {"GRANT SELECT ON t TO u", "-FeatureNotSupported", nullptr},
    {"REVOKE SELECT ON t FROM u RESTRICT", "-FeatureNotSupported", nullptr},
    {"SET CATALOG 'c'", "-FeatureNotSupported", nullptr},
    {"SET SCHEMA 's'", "-FeatureNotSupported", nullptr},
    // ORDER BY over a set operation, a VALUES list and a GUID literal have no writer.
    {"SELECT a FROM t UNION SELECT a FROM u ORDER BY a", "-InvalidArgument", nullptr},
    {"VALUES (1, 2)", "-InvalidArgument", nullptr},
    {"SELECT {guid '12345678-1234-1234-1234-123456789012'} FROM t", "-InvalidArgument", nullptr},
};

} // namespace Tests
} // namespace Varav

#endif
