/*
 * Parses statements and compares the resulting trees, written out as nested text, with expected
 * text. Each table covers one area of the grammar, and Check runs its rows through the fixture's
 * Tree. In the text a node is its name and children in parentheses, _ keeps the place of a child
 * that is absent, a word with ! is a keyword kept as a flag, and a colon joins the kind of a
 * literal to its value. Macros for recurring subtrees are joined to the rest as adjacent string
 * literals.
 */
#include "ParserTestFixture.h"

namespace Varav
{
namespace Tests
{
namespace
{

// A statement and the tree it must give. Both are plain literals, which lets the macros below be
// pasted into a row at compile time.
struct TreeCase
{
    const char* m_statement;
    // Compared as a whole string, so spacing, the spelling of names and each _ count.
    const char* m_tree;
};

// clang-format off
// Short forms of recurring subtrees.
#define T(name) "(TABLE_REFERENCE (TABLE_NAME (SCHEMA_NAME _ _) " name ") _ _)"
// An unqualified column. The three empty places are catalog, schema and table, in the order seen
// in c.s.t.*.
#define C(name) "(COLUMN_REFERENCE _ _ _ " name ")"
// Operands of comparisons are row values even when they are single, so a = 1 has a list of one on
// each side.
#define R(value) "(ROW_VALUE_LIST " value ")"
// Already a complete select list, so it takes the place of SELECT_LIST and must not be put inside
// SEL.
#define STAR "(SELECT_LIST (COLUMN_REFERENCE _ _ _ !STAR))"
// A select list item without an alias; an item with one, such as a AS x, has to be written out.
#define D(value) "(DERIVED_COLUMN " value " _)"
// A SELECT with nothing but its list: no quantifier, limit, tables, WHERE, GROUP BY or HAVING.
#define SEL(list) "(SELECT_STATEMENT _ _ (SELECT_LIST " list ") _ _ _ _)"
// Fits only statements that begin with SELECT * FROM t WHERE and have no clause after the
// condition.
#define WHERE(cond) "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST " T("t") ") (WHERE_CLAUSE " cond ") _ _)"

// The children of SELECT_STATEMENT stand in a fixed order: quantifier, row limit, select list,
// tables, WHERE, GROUP BY, HAVING. Names fill their places from the right: t.z becomes _ _ t z,
// while c..t.x keeps an empty place for the omitted schema and becomes c _ t x. A star in the
// select list has no DERIVED_COLUMN around it. A table reference ends with its alias and column
// names, so u v (p, q) fills both. Parentheses around a whole SELECT leave no trace.
const TreeCase kStatementCases[] = {
    {"SELECT 1", SEL(D("USINT:1"))},
    {"select a from t", "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
    {"SELECT DISTINCT a AS x, b y FROM c.s.t, s2.u v (p, q)",
     "(SELECT_STATEMENT !DISTINCT _ (SELECT_LIST (DERIVED_COLUMN " C("a") " x) (DERIVED_COLUMN " C("b") " y)) "
     "(TABLE_REFERENCE_LIST (TABLE_REFERENCE (TABLE_NAME (SCHEMA_NAME c s) t) _ _) "
     "(TABLE_REFERENCE (TABLE_NAME (SCHEMA_NAME _ s2) u) v (COLUMN_NAME_LIST p q))) _ _ _)"},
    {"SELECT ALL c..t.x, s.t.y, t.z, c.s.t.* FROM c..t",
     "(SELECT_STATEMENT !ALL _ (SELECT_LIST (DERIVED_COLUMN (COLUMN_REFERENCE c _ t x) _) "
     "(DERIVED_COLUMN (COLUMN_REFERENCE _ s t y) _) (DERIVED_COLUMN (COLUMN_REFERENCE _ _ t z) _) "
     "(COLUMN_REFERENCE c s t !STAR)) (TABLE_REFERENCE_LIST (TABLE_REFERENCE (TABLE_NAME (SCHEMA_NAME c _) t) _ _)) "
     "_ _ _)"},
    {"SELECT s.t.*, t.* FROM t",
     "(SELECT_STATEMENT _ _ (SELECT_LIST (COLUMN_REFERENCE _ s t !STAR) (COLUMN_REFERENCE _ _ t !STAR)) "
     "(TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
    {"SELECT a, COUNT(*) FROM t GROUP BY a, b HAVING COUNT(*) > 1",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("a")) " " D("(COUNT \"*\")") ") (TABLE_REFERENCE_LIST " T("t") ") _ "
     "(GROUP_BY (GROUPBY_EXPRESSION_LIST " C("a") " " C("b") ")) (HAVING (GREATER_THAN_OP " R("(COUNT \"*\")") " "
     R("USINT:1") ")))"},
    {"SELECT a = b FROM t",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D("(EQUALS_OP " R(C("a")) " " R(C("b")) ")") ") (TABLE_REFERENCE_LIST "
     T("t") ") _ _ _)"},
    // USER alone is the USER value, qualified it is a name.
    {"SELECT USER, USER.a FROM USER",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D("!USER") " " D("(COLUMN_REFERENCE _ _ USER a)") ") "
     "(TABLE_REFERENCE_LIST " T("USER") ") _ _ _)"},
    // Quoted names of the three forms, doubled delimiters reduced.
    {"SELECT \"a\"\"b\", [c]]d], `e``f`, \"\" FROM \"select\"",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("\"a\"b\"")) " " D(C("\"c]d\"")) " " D(C("\"e`f\"")) " " D(C("\"\""))
     ") (TABLE_REFERENCE_LIST " T("\"select\"") ") _ _ _)"},
    // Keywords that may stand as names keep their spelling.
    {"SELECT date, Year FROM t", "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("date")) " " D(C("Year"))
                                  ") (TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
    {"SELECT a FROM (SELECT a FROM t) x (c)",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST (TABLE_REFERENCE "
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST " T("t") ") _ _ _) x "
     "(COLUMN_NAME_LIST c))) _ _ _)"},
    {"VALUES (1, 2), (3, DEFAULT)",
     "(TABLE_VALUE_LIST (ROW_VALUE_LIST USINT:1 USINT:2) (ROW_VALUE_LIST USINT:3 !DEFAULT))"},
    {"VALUES 1, 'x'", "(TABLE_VALUE_LIST (ROW_VALUE_LIST USINT:1) (ROW_VALUE_LIST CHAR_STR:'x'))"},
    {"(SELECT 1)", SEL(D("USINT:1"))},
    {"SELECT x.a FROM t AS x, u y",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D("(COLUMN_REFERENCE _ _ x a)") ") (TABLE_REFERENCE_LIST "
     "(TABLE_REFERENCE (TABLE_NAME (SCHEMA_NAME _ _) t) x _) (TABLE_REFERENCE (TABLE_NAME (SCHEMA_NAME _ _) u) y _)) "
     "_ _ _)"},
    // A keyword that may name a column is a name unless "(" follows.
    {"SELECT avg, count, extract FROM t",
     "(SELECT_STATEMENT _ _ (SELECT_LIST " D(C("avg")) " " D(C("count")) " " D(C("extract"))
     ") (TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
};

// TOP and LIMIT both fill the second place of SELECT_STATEMENT, even though LIMIT is written last.
// ORDER BY does not go into that node but wraps it: in TOP_LEVEL_SELECT_STATEMENT for a whole
// statement, in SORTED_SELECT_STATEMENT inside EXISTS. The limit still stays with the inner
// SELECT, as in ORDER BY a DESC, 2 LIMIT 5. There the sort key 2 remains a plain number, and a
// missing ASC or DESC leaves an empty place instead of a default.
const TreeCase kRowLimitCases[] = {
    {"SELECT TOP 5 * FROM t",
     "(SELECT_STATEMENT _ (SELECT_LIMIT USINT:5 _) " STAR " (TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
    {"SELECT * FROM t LIMIT 5",
     "(SELECT_STATEMENT _ (SELECT_LIMIT USINT:5 _) " STAR " (TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
    {"SELECT * FROM t LIMIT ?",
     "(SELECT_STATEMENT _ (SELECT_LIMIT ?1 _) " STAR " (TABLE_REFERENCE_LIST " T("t") ") _ _ _)"},
    {"SELECT TOP ? a FROM t WHERE b = ?",
     "(SELECT_STATEMENT _ (SELECT_LIMIT ?1 _) (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST " T("t")
     ") (WHERE_CLAUSE (EQUALS_OP " R(C("b")) " " R("?2") ")) _ _)"},
    {"SELECT a FROM t ORDER BY a DESC, 2 LIMIT 5",
     "(TOP_LEVEL_SELECT_STATEMENT (SELECT_STATEMENT _ (SELECT_LIMIT USINT:5 _) (SELECT_LIST " D(C("a"))
     ") (TABLE_REFERENCE_LIST " T("t") ") _ _ _) (ORDER_BY (SORT_SPECIFICATION_LIST (SORT_SPECIFICATION " C("a")
     " !DESC) (SORT_SPECIFICATION USINT:2 _))))"},
    {"SELECT a FROM t ORDER BY a ASC",
     "(TOP_LEVEL_SELECT_STATEMENT (SELECT_STATEMENT _ _ (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST " T("t")
     ") _ _ _) (ORDER_BY (SORT_SPECIFICATION_LIST (SORT_SPECIFICATION " C("a") " !ASC))))"},
    // The LIMIT after the right operand of a set operation is the right operand's.
    {"SELECT a FROM t UNION SELECT a FROM u LIMIT 5",
     "(UNION (SELECT_STATEMENT _ _ (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST " T("t") ") _ _ _) "
     "(SELECT_STATEMENT _ (SELECT_LIMIT USINT:5 _) (SELECT_LIST " D(C("a")) ") (TABLE_REFERENCE_LIST " T("u")
     ") _ _ _))"},
    {"SELECT 1 LIMIT 2 UNION ALL (SELECT 2 LIMIT 3)",
     "(UNION_ALL (SELECT_STATEMENT _ (SELECT_LIMIT USINT:2 _) (SELECT_LIST " D("USINT:1") ") _ _ _ _) "
     "(SELECT_STATEMENT _ (SELECT_LIMIT USINT:3 _) (SELECT_LIST " D("USINT:2") ") _ _ _ _))"},
    // Inside parentheses the LIMIT belongs to the SELECT, in both subquery forms.
    {"SELECT * FROM t WHERE a IN (SELECT b FROM u LIMIT 1)",
     WHERE("(IN " R(C("a")) " !IS (SELECT_STATEMENT _ (SELECT_LIMIT USINT:1 _) (SELECT_LIST " D(C("b"))
           ") (TABLE_REFERENCE_LIST " T("u") ") _ _ _))")},
    {"SELECT * FROM t WHERE EXISTS (SELECT b FROM u ORDER BY b LIMIT 1)",
     WHERE("(EXISTS (SORTED_SELECT_STATEMENT (SELECT_STATEMENT _ (SELECT_LIMIT USINT:1 _) (SELECT_LIST " D(C("b"))
           ") (TABLE_REFERENCE_LIST " T("u") ") _ _ _) (ORDER_BY (SORT_SPECIFICATION_LIST (SORT_SPECIFICATION "
           C("b") " _)))))")},
};

// UNION and EXCEPT rank equally, so the first row groups from the left: the UNION of 1 and 2
// becomes the left operand of EXCEPT. The ALL forms are nodes with names of their own, not a flag
// on the plain ones. An operand may be a SELECT, a SELECT in parentheses or a VALUES list, and the
// parentheses themselves do not appear in the tree.
const TreeCase kSetOperationCases[] = {
    {"SELECT 1 UNION SELECT 2 EXCEPT SELECT 3",
     "(EXCEPT (UNION " SEL(D("USINT:1")) " " SEL(D("USINT:2")) ") " SEL(D("USINT:3")) ")"},
    {"SELECT 1 EXCEPT ALL (SELECT 2)", "(EXCEPT_ALL " SEL(D("USINT:1")) " " SEL(D("USINT:2")) ")"},
    {"(SELECT 1 UNION SELECT 2) UNION ALL VALUES 3",
     "(UNION_ALL (UNION " SEL(D("USINT:1")) " " SEL(D("USINT:2")) ") (TABLE_VALUE_LIST (ROW_VALUE_LIST USINT:3)))"},
};

// A join node holds its left side, right side and condition; CROSS_JOIN has no third child. With
// an ON after each join the nesting goes left: a JOIN b ON x = 1 JOIN c ON y = 2 joins a and b
// first. With both ON clauses at the end, a JOIN b JOIN c ON x = 1 ON y = 2, the first ON closes
// the join of b and c, and the second joins a to that result. The words INNER and OUTER are
// optional and change nothing. Parentheses vanish, but an oj escape stays visible as
// OUTER_JOIN_VT.
const TreeCase kJoinCases[] = {
    {"SELECT * FROM a CROSS JOIN b LEFT JOIN c ON x = 1",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (LEFT_OUTER_JOIN (CROSS_JOIN " T("a") " " T("b") ") "
     T("c") " (EQUALS_OP " R(C("x")) " " R("USINT:1") "))) _ _ _)"},
    {"SELECT * FROM a CROSS JOIN b CROSS JOIN c",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (CROSS_JOIN (CROSS_JOIN " T("a") " " T("b") ") " T("c")
     ")) _ _ _)"},
    {"SELECT * FROM a JOIN b ON x = 1 JOIN c ON y = 2",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (INNER_JOIN (INNER_JOIN " T("a") " " T("b")
     " (EQUALS_OP " R(C("x")) " " R("USINT:1") ")) " T("c") " (EQUALS_OP " R(C("y")) " " R("USINT:2")
     "))) _ _ _)"},
    {"SELECT * FROM a JOIN b JOIN c ON x = 1 ON y = 2",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (INNER_JOIN " T("a") " (INNER_JOIN " T("b") " " T("c")
     " (EQUALS_OP " R(C("x")) " " R("USINT:1") ")) (EQUALS_OP " R(C("y")) " " R("USINT:2") "))) _ _ _)"},
    {"SELECT * FROM a RIGHT OUTER JOIN b ON 1 = 1 FULL JOIN c ON 2 = 2 INNER JOIN d ON 3 = 3",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (INNER_JOIN (FULL_OUTER_JOIN (RIGHT_OUTER_JOIN "
     T("a") " " T("b") " (EQUALS_OP " R("USINT:1") " " R("USINT:1") ")) " T("c") " (EQUALS_OP " R("USINT:2")
     " " R("USINT:2") ")) " T("d") " (EQUALS_OP " R("USINT:3") " " R("USINT:3") "))) _ _ _)"},
    {"SELECT * FROM (a LEFT OUTER JOIN b ON 1 = 1)",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (LEFT_OUTER_JOIN " T("a") " " T("b") " (EQUALS_OP "
     R("USINT:1") " " R("USINT:1") "))) _ _ _)"},
    {"SELECT * FROM a, {oj b LEFT OUTER JOIN c ON b.x = c.x}",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST " T("a") " (OUTER_JOIN_VT (LEFT_OUTER_JOIN " T("b") " "
     T("c") " (EQUALS_OP " R("(COLUMN_REFERENCE _ _ b x)") " " R("(COLUMN_REFERENCE _ _ c x)")
     ")))) _ _ _)"},
    {"SELECT * FROM --(*vendor(Microsoft),product(ODBC) OJ b RIGHT JOIN c ON 1 = 1*)--",
     "(SELECT_STATEMENT _ _ " STAR " (TABLE_REFERENCE_LIST (OUTER_JOIN_VT (RIGHT_OUTER_JOIN " T("b") " " T("c")
     " (EQUALS_OP " R("USINT:1") " " R("USINT:1") ")))) _ _ _)"},
};

// IN, BETWEEN, LIKE and the NULL test carry their own negation as a second child, !IS or !NOT, so
// a NOT IN (1, 2) has no NOT node, while NOT EXISTS has one. The bounds of BETWEEN sit in an AND
// node of their own: in a NOT BETWEEN 1 AND 2 AND b = 1 the first AND joins the bounds and the
// second joins the two conditions. LIKE takes its left operand bare, without a row value list, and
// keeps a last place for the escape character. A subquery on the right side is not wrapped either.
const TreeCase kConditionCases[] = {
    {"SELECT * FROM t WHERE (a, b) = (1, 2)",
     WHERE("(EQUALS_OP (ROW_VALUE_LIST " C("a") " " C("b") ") (ROW_VALUE_LIST USINT:1 USINT:2))")},
    {"SELECT * FROM t WHERE (a) <> 1", WHERE("(NOT_EQUALS_OP " R(C("a")) " " R("USINT:1") ")")},
    {"SELECT * FROM t WHERE a != 1 OR a < 1 OR a <= 1 OR a >= 1",
     WHERE("(OR (OR (OR (NOT_EQUALS_OP " R(C("a")) " " R("USINT:1") ") (LESS_THAN_OP " R(C("a")) " " R("USINT:1")
           ")) (LESS_THAN_OR_EQUALS_OP " R(C("a")) " " R("USINT:1") ")) (GREATER_THAN_OR_EQUALS_OP " R(C("a")) " "
           R("USINT:1") "))")},
    {"SELECT * FROM t WHERE a NOT BETWEEN 1 AND 2 AND b = 1",
     WHERE("(AND (BETWEEN " R(C("a")) " !NOT (AND " R("USINT:1") " " R("USINT:2") ")) (EQUALS_OP " R(C("b")) " "
           R("USINT:1") "))")},
    {"SELECT * FROM t WHERE a BETWEEN 1 AND 2",
     WHERE("(BETWEEN " R(C("a")) " !IS (AND " R("USINT:1") " " R("USINT:2") "))")},
    {"SELECT * FROM t WHERE a NOT IN (1, 2) AND b IN (SELECT c FROM u)",
     WHERE("(AND (IN " R(C("a")) " !NOT (VALUE_LIST USINT:1 USINT:2)) (IN " R(C("b")) " !IS (SELECT_STATEMENT _ _ "
           "(SELECT_LIST " D(C("c")) ") (TABLE_REFERENCE_LIST " T("u") ") _ _ _)))")},
    {"SELECT * FROM t WHERE a LIKE 'x%' ESCAPE '\\' AND b NOT\n\tlike 'y'",
     WHERE("(AND (LIKE " C("a") " !IS CHAR_STR:'x%' CHAR_STR:'\\') (LIKE " C("b") " !NOT CHAR_STR:'y' _))")},
    {"SELECT * FROM t WHERE a IS NULL OR b IS NOT NULL",
     WHERE("(OR (NULL " R(C("a")) " !IS) (NULL " R(C("b")) " !NOT))")},
    {"SELECT * FROM t WHERE a = ANY (SELECT b FROM u) AND a > ALL (SELECT b FROM u)",
     WHERE("(AND (QUANTIFIED_COMPARISON_PREDICATE (EQUALS_OP " R(C("a")) " (SELECT_STATEMENT _ _ (SELECT_LIST "
           D(C("b")) ") (TABLE_REFERENCE_LIST " T("u") ") _ _ _)) !ANY) (QUANTIFIED_COMPARISON_PREDICATE "
           "(GREATER_THAN_OP " R(C("a")) " (SELECT_STATEMENT _ _ (SELECT_LIST " D(C("b")) ") (TABLE_REFERENCE_LIST "
           T("u") ") _ _ _)) !ALL))")},
    {"SELECT * FROM t WHERE NOT (NOT a = 1)", WHERE("(NOT (NOT (EQUALS_OP " R(C("a")) " " R("USINT:1") ")))")},
    {"SELECT * FROM t WHERE NOT EXISTS (SELECT 1)", WHERE("(NOT (EXISTS " SEL(D("USINT:1")) "))")},
    {"SELECT --(*vendor(microsoft),product(odbc) fn UCASE(a)*)--, --(*VENDOR(MICROSOFT),PRODUCT(ODBC) d '2000-01-01'*)--",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:UCASE (PARAMETER_LIST " C("a") ")))") " "
         D("(DATE_LITERAL DATE:'2000-01-01')"))},
    {"SELECT * FROM t WHERE --(*vendor(microsoft),product(odbc) pred a, AND, b*)--",
     WHERE("(VS_PRED_LIST " C("a") " !AND " C("b") ")")},
};

// Operators of equal rank group from the left, and || ranks with +, so 'a' || 'b' + 1 adds 1 to
// the concatenation. A sign binds tighter than * and /. Signs before a number are reduced: - - 5
// and +5 both give 5, while -5 keeps its UNARY_MINUS_SIGN. The built-in aggregates have their own
// nodes with a place for DISTINCT or ALL. Any other name is a FUNC, unless DISTINCT makes it a
// CUSTOM_AGGR as with MyAgg. A call without arguments has _ where the parameter list would be.
const TreeCase kExpressionCases[] = {
    {"SELECT 1 - 2 - 3", SEL(D("(BINARY_MINUS_SIGN (BINARY_MINUS_SIGN USINT:1 USINT:2) USINT:3)"))},
    {"SELECT 'a' || 'b' + 1", SEL(D("(BINARY_PLUS_SIGN (CONCAT_SIGN CHAR_STR:'a' CHAR_STR:'b') USINT:1)"))},
    {"SELECT -a * b / c", SEL(D("(DIVISION_SIGN (MULTIPLICATION_SIGN (UNARY_MINUS_SIGN " C("a") ") " C("b") ") "
                                C("c") ")"))},
    {"SELECT - - 5, -5, +5, (1 + 2) * 3",
     SEL(D("USINT:5") " " D("(UNARY_MINUS_SIGN USINT:5)") " " D("USINT:5") " "
         D("(MULTIPLICATION_SIGN (BINARY_PLUS_SIGN USINT:1 USINT:2) USINT:3)"))},
    {"SELECT (SELECT 1)", SEL(D(SEL(D("USINT:1"))))},
    {"SELECT CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END",
     SEL(D("(SIMPLE_CASE " C("a") " (SIMPLE_WHEN_CLAUSE_LIST (SIMPLE_WHEN_CLAUSE USINT:1 CHAR_STR:'x') "
           "(SIMPLE_WHEN_CLAUSE USINT:2 CHAR_STR:'y')) (ELSE_CLAUSE CHAR_STR:'z'))"))},
    {"SELECT CASE WHEN a > 1 THEN 1 END",
     SEL(D("(SEARCHED_CASE (SEARCHED_WHEN_CLAUSE_LIST (SEARCHED_WHEN_CLAUSE (GREATER_THAN_OP " R(C("a")) " "
           R("USINT:1") ") USINT:1)) _)"))},
    {"SELECT NULLIF(a, 1), COALESCE(a, b, 0)",
     SEL(D("(NULLIF " R(C("a")) " " R("USINT:1") ")") " "
         D("(COALESCE (COALESCE_LIST " R(C("a")) " " R(C("b")) " " R("USINT:0") "))"))},
    {"SELECT COUNT(DISTINCT a), AVG(b), MAX(ALL c), STDDEV(d), STDDEV_POP(d), VAR(d), VAR_POP(d), SUM(e), MIN(f)",
     SEL(D("(COUNT !DISTINCT " C("a") ")") " " D("(AVG _ " C("b") ")") " " D("(MAX !ALL " C("c") ")") " "
         D("(STDDEV _ " C("d") ")") " " D("(STDDEV_POP _ " C("d") ")") " " D("(VAR _ " C("d") ")") " "
         D("(VAR_POP _ " C("d") ")") " " D("(SUM _ " C("e") ")") " " D("(MIN _ " C("f") ")"))},
    {"SELECT MyAgg(DISTINCT a), ucase(b), {fn UCASE(b)}, now()",
     SEL(D("(SCALAR_OR_AGGR_FN (CUSTOM_AGGR fn:MyAgg !DISTINCT (PARAMETER_LIST " C("a") ")))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:ucase (PARAMETER_LIST " C("b") ")))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:UCASE (PARAMETER_LIST " C("b") ")))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:now _))"))},
    {"SELECT CAST(a AS SQL_VARCHAR(10)), CAST(b AS varchar), CONVERT(c, sql_integer)",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:CAST (PARAMETER_LIST " C("a") " DATATYPE:SQL_VARCHAR USINT:10)))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CAST (PARAMETER_LIST " C("b") " varchar _)))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CONVERT (PARAMETER_LIST " C("c") " DATATYPE:SQL_INTEGER _)))"))},
    {"SELECT CAST(a AS DECIMAL(10, 2))",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:CAST (PARAMETER_LIST " C("a") " DECIMAL USINT:10 USINT:2)))"))},
    {"SELECT EXTRACT(Year FROM d), {fn TIMESTAMPADD(SQL_TSI_DAY, 1, d)}, TIMESTAMPDIFF(sql_tsi_week, a, b)",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:EXTRACT (PARAMETER_LIST DATATYPE:Year " C("d") ")))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:TIMESTAMPADD (PARAMETER_LIST DATATYPE:SQL_TSI_DAY USINT:1 " C("d") ")))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:TIMESTAMPDIFF (PARAMETER_LIST DATATYPE:sql_tsi_week " C("a") " " C("b")
           ")))"))},
    {"SELECT USER(), LEFT(a, 1), RIGHT(a, 1), INSERT(a, 1, 2, 'x'), NULL(a)",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:USER _))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:LEFT (PARAMETER_LIST " C("a") " USINT:1)))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:RIGHT (PARAMETER_LIST " C("a") " USINT:1)))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:INSERT (PARAMETER_LIST " C("a") " USINT:1 USINT:2 CHAR_STR:'x')))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:NULL (PARAMETER_LIST " C("a") ")))"))},
    // The datetime value functions with and without parentheses, as the functions of that name.
    {"SELECT CURRENT_DATE, current_time, CURRENT_TIMESTAMP, CURRENT_TIME(3), {fn CURRENT_DATE()}, "
     "CURRENT_TIMESTAMP()",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:CURRENT_DATE _))") " " D("(SCALAR_OR_AGGR_FN (FUNC fn:CURRENT_TIME _))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CURRENT_TIMESTAMP _))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CURRENT_TIME (PARAMETER_LIST USINT:3)))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CURRENT_DATE _))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CURRENT_TIMESTAMP _))"))},
    {"SELECT CAST(a AS DOUBLE PRECISION), CAST(b AS double precision)",
     SEL(D("(SCALAR_OR_AGGR_FN (FUNC fn:CAST (PARAMETER_LIST " C("a") " DOUBLE _)))") " "
         D("(SCALAR_OR_AGGR_FN (FUNC fn:CAST (PARAMETER_LIST " C("b") " double _)))"))},
};

// A whole number is USINT up to 9223372036854775807, the largest signed 64-bit value; one more
// turns it into DECIMAL. A decimal point gives DECIMAL and an exponent APPROX_NUM. An interval is
// shown as value, leading precision and fractional precision, with 9 for each one not written:
// SECOND(2, 3) ends in 2/3 and HOUR TO SECOND(6) in 9/6. The sign outside the quotes joins the
// value and outer blanks are dropped, so -' 1 02:03 ' becomes -1 02:03. A range with equal ends,
// such as YEAR TO YEAR, is the single field.
const TreeCase kLiteralCases[] = {
    {"SELECT 12, 1.5, 1E3, .5, 1., 9223372036854775807, 9223372036854775808",
     SEL(D("USINT:12") " " D("DECIMAL:1.5") " " D("APPROX_NUM:1E3") " " D("DECIMAL:.5") " " D("DECIMAL:1.") " "
         D("USINT:9223372036854775807") " " D("DECIMAL:9223372036854775808"))},
    {"SELECT NULL, 'it''s', ''", SEL(D("NULL:NULL") " " D("CHAR_STR:'it's'") " " D("CHAR_STR:''"))},
    {"SELECT DATE '2000-01-01', {d '2000-01-01'}, {D '2000-01-01'}, TIME '10:00:00', {t '10:00:00'}",
     SEL(D("(DATE_LITERAL DATE:'2000-01-01')") " " D("(DATE_LITERAL DATE:'2000-01-01')") " "
         D("(DATE_LITERAL DATE:'2000-01-01')") " " D("(TIME_LITERAL TIME:'10:00:00')") " "
         D("(TIME_LITERAL TIME:'10:00:00')"))},
    {"SELECT {ts '2000-01-01 00:00:00'}, TIMESTAMP '2000-01-01 00:00:00', {guid '1-2'}",
     SEL(D("(TIMESTAMP_LITERAL TIMESTAMP:'2000-01-01 00:00:00')") " "
         D("(TIMESTAMP_LITERAL TIMESTAMP:'2000-01-01 00:00:00')") " " D("(GUID_LITERAL GUID:'1-2')"))},
    {"SELECT INTERVAL '3' DAY, INTERVAL -' 1 02:03 ' DAY TO MINUTE, INTERVAL +'5' MONTH",
     SEL(D("INTERVAL_DAY:3/9/9") " " D("INTERVAL_DAY_TO_MINUTE:-1 02:03/9/9") " " D("INTERVAL_MONTH:+5/9/9"))},
    {"SELECT INTERVAL '1.5' SECOND(2, 3), INTERVAL '1' YEAR TO YEAR, {INTERVAL '1' YEAR(4)}",
     SEL(D("INTERVAL_SECOND:1.5/2/3") " " D("INTERVAL_YEAR:1/9/9") " " D("INTERVAL_YEAR:1/4/9"))},
    {"SELECT INTERVAL '1-2' YEAR(3) TO MONTH, INTERVAL '1 2' DAY TO HOUR, INTERVAL '1 2:3:4.5' DAY(2) TO SECOND(0)",
     SEL(D("INTERVAL_YEAR_TO_MONTH:1-2/3/9") " " D("INTERVAL_DAY_TO_HOUR:1 2/9/9") " "
         D("INTERVAL_DAY_TO_SECOND:1 2:3:4.5/2/0"))},
    {"SELECT INTERVAL '1' HOUR TO HOUR, INTERVAL '1:2' HOUR TO MINUTE, INTERVAL '1:2:3' HOUR TO SECOND(6)",
     SEL(D("INTERVAL_HOUR:1/9/9") " " D("INTERVAL_HOUR_TO_MINUTE:1:2/9/9") " " D("INTERVAL_HOUR_TO_SECOND:1:2:3/9/6"))},
    {"SELECT INTERVAL '1' MINUTE(1), INTERVAL '1:2' MINUTE TO SECOND, INTERVAL '1' SECOND(5) TO SECOND",
     SEL(D("INTERVAL_MINUTE:1/1/9") " " D("INTERVAL_MINUTE_TO_SECOND:1:2/9/9") " " D("INTERVAL_SECOND:1/5/9"))},
};

// An omitted procedure argument is shown as ?D and uses up no number, so in {call p(,?)} the only
// marker is still ?1. The marker for the return value comes first in the text and takes number 1,
// which leaves ?2 for the argument in {? = call s.p(?)}. A call without parentheses has no
// parameter list, whereas p() has an empty one; the two trees must stay different.
const TreeCase kParameterCases[] = {
    {"SELECT ?, ? FROM t WHERE a = ?", "(SELECT_STATEMENT _ _ (SELECT_LIST " D("?1") " " D("?2")
                                        ") (TABLE_REFERENCE_LIST " T("t") ") (WHERE_CLAUSE (EQUALS_OP " R(C("a"))
                                        " " R("?3") ")) _ _)"},
    {"{call p}", "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME _ _) p) _))"},
    {"{call p()}", "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME _ _) p) (PARAMETER_LIST)))"},
    {"{call p(,?)}", "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME _ _) p) (PARAMETER_LIST ?D ?1)))"},
    {"{call p(?,)}", "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME _ _) p) (PARAMETER_LIST ?1 ?D)))"},
    {"{call c.s.p(1, , 'x')}",
     "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME c s) p) (PARAMETER_LIST USINT:1 ?D CHAR_STR:'x')))"},
    {"{? = call s.p(?)}", "(PROCEDURE_CALL ?1 (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME _ s) p) (PARAMETER_LIST ?2)))"},
    {"{call c..p}", "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME c _) p) _))"},
    {"--(*vendor(microsoft),product(odbc) call p*)--",
     "(PROCEDURE_CALL _ (PROCEDURE (PROCEDURE_NAME (SCHEMA_NAME _ _) p) _))"},
};

// A column definition holds name, type and constraint, and the table constraints are gathered in a
// list of their own after all columns. Interval types are written in brackets with the default
// precision filled in: INTERVAL YEAR becomes YEAR(9), and MINUTE(2) TO SECOND gains SECOND(9).
// Type attributes here may be signed numbers or names and may exceed two, as in DECIMAL(10, -2,
// x), which is wider than what CAST takes. DOUBLE PRECISION is reduced to its first word in its
// own spelling. ADD and ADD COLUMN give the same tree.
const TreeCase kDefinitionCases[] = {
    {"CREATE TABLE t (a INTEGER NOT NULL, b VARCHAR(10), PRIMARY KEY (a))",
     "(CREATE_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (COLUMN_DEFINITION_LIST (COLUMN_DEFINITION a "
     "(DATA_TYPE INTEGER _) (COLUMN_CONSTRAINT_DEFINITION !NOT_NULL)) (COLUMN_DEFINITION b (DATA_TYPE VARCHAR "
     "(DATA_TYPE_ATTRIBUTE_LIST USINT:10)) _)) (TABLE_CONSTRAINT_DEFINITION_LIST (TABLE_CONSTRAINT_DEFINITION "
     "!PRIMARY_KEY (COLUMN_NAME_LIST a))))"},
    {"CREATE TABLE s.t (i INTERVAL DAY(3) TO SECOND(2) NULL, d DECIMAL(10, -2, x), UNIQUE (i, d))",
     "(CREATE_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ s) t) (COLUMN_DEFINITION_LIST (COLUMN_DEFINITION i "
     "(DATA_TYPE [INTERVAL DAY(3) TO SECOND(2)] _) (COLUMN_CONSTRAINT_DEFINITION !NULL)) (COLUMN_DEFINITION d "
     "(DATA_TYPE DECIMAL (DATA_TYPE_ATTRIBUTE_LIST USINT:10 (UNARY_MINUS_SIGN USINT:2) x)) _)) "
     "(TABLE_CONSTRAINT_DEFINITION_LIST (TABLE_CONSTRAINT_DEFINITION !UNIQUE (COLUMN_NAME_LIST i d))))"},
    {"CREATE TABLE t (a INTERVAL SECOND(4, 6), b INTERVAL YEAR, c INTERVAL MINUTE(2) TO SECOND)",
     "(CREATE_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (COLUMN_DEFINITION_LIST (COLUMN_DEFINITION a "
     "(DATA_TYPE [INTERVAL SECOND(4, 6)] _) _) (COLUMN_DEFINITION b (DATA_TYPE [INTERVAL YEAR(9)] _) _) "
     "(COLUMN_DEFINITION c (DATA_TYPE [INTERVAL MINUTE(2) TO SECOND(9)] _) _)) _)"},
    {"CREATE TABLE t (a DOUBLE PRECISION NOT NULL, b double precision)",
     "(CREATE_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (COLUMN_DEFINITION_LIST (COLUMN_DEFINITION a "
     "(DATA_TYPE DOUBLE _) (COLUMN_CONSTRAINT_DEFINITION !NOT_NULL)) (COLUMN_DEFINITION b (DATA_TYPE double _) _)) _)"},
    {"CREATE VIEW v AS SELECT 1", "(CREATE_VIEW_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) v) _ " SEL(D("USINT:1")) ")"},
    {"CREATE VIEW v (a) AS SELECT 1",
     "(CREATE_VIEW_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) v) (COLUMN_NAME_LIST a) " SEL(D("USINT:1")) ")"},
    {"CREATE UNIQUE hashed INDEX i ON t (a DESC, b)",
     "(CREATE_INDEX_STATEMENT !UNIQUE hashed i (TABLE_NAME (SCHEMA_NAME _ _) t) (ORDER_COLUMN_LIST (ORDER_COLUMN a "
     "!DESC) (ORDER_COLUMN b _)))"},
    {"CREATE INDEX i ON t (a)",
     "(CREATE_INDEX_STATEMENT _ _ i (TABLE_NAME (SCHEMA_NAME _ _) t) (ORDER_COLUMN_LIST (ORDER_COLUMN a _)))"},
    {"DROP TABLE t", "(DROP_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t))"},
    {"DROP VIEW v CASCADE", "(DROP_VIEW_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) v) !CASCADE)"},
    {"DROP INDEX i ON t", "(DROP_INDEX_STATEMENT i (TABLE_NAME (SCHEMA_NAME _ _) t))"},
    {"ALTER TABLE t ADD a INT",
     "(ALTER_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (ADD_COLUMN_DEFINITION (COLUMN_DEFINITION a "
     "(DATA_TYPE INT _) _)))"},
    {"CREATE TABLE t (a INT, b INT)",
     "(CREATE_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (COLUMN_DEFINITION_LIST (COLUMN_DEFINITION a "
     "(DATA_TYPE INT _) _) (COLUMN_DEFINITION b (DATA_TYPE INT _) _)) _)"},
    {"ALTER TABLE t ADD COLUMN a INT",
     "(ALTER_TABLE_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (ADD_COLUMN_DEFINITION (COLUMN_DEFINITION a "
     "(DATA_TYPE INT _) _)))"},
};

// INSERT_LIST holds the column names, or _ without them, and then the source of the rows; DEFAULT
// VALUES puts the flag !DEFAULT in place of the whole list. In SET the target is a bare name while
// the value is an expression, so b = b + 1 has b on the left and a COLUMN_REFERENCE on the right.
// UPDATE without WHERE leaves its last place empty. Privileges that can be limited to columns are
// nodes with a place for the column list, so a plain UPDATE is (UPDATE_ACTION _), while SELECT,
// DELETE and USAGE are flags.
const TreeCase kManipulationCases[] = {
    {"INSERT INTO t (a, b) VALUES (1, 2)",
     "(INSERT_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (INSERT_LIST (COLUMN_NAME_LIST a b) (TABLE_VALUE_LIST "
     "(ROW_VALUE_LIST USINT:1 USINT:2))))"},
    {"INSERT INTO t (SELECT 1)", "(INSERT_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (INSERT_LIST _ " SEL(D("USINT:1")) "))"},
    {"INSERT INTO t (a) SELECT 1",
     "(INSERT_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (INSERT_LIST (COLUMN_NAME_LIST a) " SEL(D("USINT:1")) "))"},
    {"INSERT INTO t DEFAULT VALUES", "(INSERT_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) !DEFAULT)"},
    {"INSERT INTO t SELECT a FROM u",
     "(INSERT_STATEMENT (TABLE_NAME (SCHEMA_NAME _ _) t) (INSERT_LIST _ (SELECT_STATEMENT _ _ (SELECT_LIST "
     D(C("a")) ") (TABLE_REFERENCE_LIST " T("u") ") _ _ _)))"},
    {"UPDATE t SET a = DEFAULT, b = b + 1",
     "(UPDATE_STATEMENT_SEARCHED (TABLE_NAME (SCHEMA_NAME _ _) t) (SET_CLAUSE_LIST (EQUALS_OP a !DEFAULT) "
     "(EQUALS_OP b (BINARY_PLUS_SIGN " C("b") " USINT:1))) _)"},
    {"DELETE FROM t WHERE a = 1",
     "(DELETE_STATEMENT_SEARCHED (TABLE_NAME (SCHEMA_NAME _ _) t) (WHERE_CLAUSE (EQUALS_OP " R(C("a")) " "
     R("USINT:1") ")))"},
    {"SET CATALOG ?", "(SET_CATALOG ?1)"},
    {"SET SCHEMA 'sales'", "(SET_SCHEMA CHAR_STR:'sales')"},
    {"SET SCHEMA +1", "(SET_SCHEMA (UNARY_PLUS_SIGN USINT:1))"},
    {"GRANT SELECT, INSERT (a, b) ON TABLE t TO PUBLIC, u WITH GRANT OPTION",
     "(GRANT_STATEMENT (ACTION_LIST !SELECT (INSERT_ACTION (COLUMN_NAME_LIST a b))) (TABLE_NAME (SCHEMA_NAME _ _) t) "
     "(GRANTEE_LIST !PUBLIC (GRANTEE u)))"},
    {"GRANT ALL PRIVILEGES ON t TO u", "(GRANT_STATEMENT !ALL_PRIVILEGES (TABLE_NAME (SCHEMA_NAME _ _) t) "
                                       "(GRANTEE_LIST (GRANTEE u)))"},
    {"REVOKE GRANT OPTION FOR DELETE, USAGE, UPDATE, REFERENCES (c) ON t FROM u RESTRICT",
     "(REVOKE_STATEMENT (ACTION_LIST !DELETE !USAGE (UPDATE_ACTION _) (REFERENCES_ACTION (COLUMN_NAME_LIST c))) "
     "(TABLE_NAME (SCHEMA_NAME _ _) t) (GRANTEE_LIST (GRANTEE u)) !RESTRICT)"},
};

// clang-format on

class PSParserTreeTest : public ParserTest
{
protected:
    // Takes the rows from in_begin up to, but not including, in_end. The comparison is not fatal,
    // so one wrong tree does not hide the rows after it.
    void Check(const TreeCase* in_begin, const TreeCase* in_end)
    {
        for (const TreeCase* c = in_begin; c != in_end; ++c)
        {
            // Adds the statement to the failure message, which would otherwise show only the two
            // trees.
            SCOPED_TRACE(c->m_statement);
            EXPECT_EQ(c->m_tree, Tree(c->m_statement));
        }
    }
};

// Derives both ends from the array itself, so a row added to a table is run without any count to
// update.
#define CHECK_TABLE(table) Check(std::begin(table), std::end(table))

TEST_F(PSParserTreeTest, Statements)
{
    CHECK_TABLE(kStatementCases);
}
// Where the limit lands matters most with set operations: after UNION it limits only the right
// SELECT, not the combined result.
TEST_F(PSParserTreeTest, RowLimitsFoldIntoTheSelect)
{
    CHECK_TABLE(kRowLimitCases);
}
// The order is visible only in the first row, the one with two operators; the others check the
// node names and kinds of operand.
TEST_F(PSParserTreeTest, SetOperationsAssociateLeft)
{
    CHECK_TABLE(kSetOperationCases);
}
// The comma in a FROM clause is not a join: a, {oj ...} gives two entries in the table reference
// list.
TEST_F(PSParserTreeTest, JoinsNest)
{
    CHECK_TABLE(kJoinCases);
}
// Also covers words between operands: in a pred escape, AND is kept as the list item !AND rather
// than read as an operator.
TEST_F(PSParserTreeTest, SearchConditions)
{
    CHECK_TABLE(kConditionCases);
}
// Function names keep their spelling, as ucase and UCASE show, but current_time without
// parentheses comes out in capitals. Of the type names, sql_integer is capitalised while
// sql_tsi_week is left as written.
TEST_F(PSParserTreeTest, ValueExpressionsAndFunctions)
{
    CHECK_TABLE(kExpressionCases);
}
// The escape and keyword forms of date, time and timestamp must end in the same literal node, and
// a doubled quote inside a string counts as one.
TEST_F(PSParserTreeTest, Literals)
{
    CHECK_TABLE(kLiteralCases);
}
// Numbers follow the position in the text across clauses: two markers in the select list make the
// one in WHERE number 3.
TEST_F(PSParserTreeTest, ParametersNumberInTextOrder)
{
    CHECK_TABLE(kParameterCases);
}
// DROP VIEW is given with CASCADE and DROP TABLE without, because the grammar requires the word
// for one and refuses it for the other.
TEST_F(PSParserTreeTest, DataDefinition)
{
    CHECK_TABLE(kDefinitionCases);
}
// SET SCHEMA +1 keeps a UNARY_PLUS_SIGN, unlike +5 in a select list, where the sign disappears.
TEST_F(PSParserTreeTest, DataManipulationAndPrivileges)
{
    CHECK_TABLE(kManipulationCases);
}

// Compares two parses with each other instead of with fixed text, so the pairs stay valid if the
// notation of the tree changes; the tables above pin what the trees look like.
TEST_F(PSParserTreeTest, EquivalentFormsGiveTheSameTree)
{
    EXPECT_EQ(Tree("SELECT TOP 5 * FROM t"), Tree("SELECT * FROM t LIMIT 5"));
    // The fn escape is dropped entirely, unlike oj, so later stages cannot tell the two spellings
    // apart by the tree.
    EXPECT_EQ(Tree("SELECT {fn UCASE(a)} FROM t"), Tree("SELECT UCASE(a) FROM t"));
    EXPECT_EQ(Tree("SELECT {ts '2000-01-01 00:00:00'}"), Tree("SELECT TIMESTAMP '2000-01-01 00:00:00'"));
    EXPECT_EQ(Tree("SELECT {INTERVAL '1' YEAR}"), Tree("SELECT INTERVAL '1' YEAR"));
}

} // namespace
} // namespace Tests
} // namespace Varav
