// Statements the algebra builders refuse while preparing against the seeded store, as data: the
// SQL text and the refusal an application sees (SQLSTATE, message key, parameters). Run in process
// by AEBuildErrorTableTest and through a driver manager by the prepare-error program.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_AEBUILDERRORCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_AEBUILDERRORCASES_H

#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{

// A refusal expected: the SQLSTATE, the message key and its parameters; m_anyParams leaves the
// parameters unchecked where their text is not this table's concern.
struct AEBuildErrorCase
{
    const char* m_sql;
    const char* m_state;
    const char* m_key;
    std::vector<const char*> m_params;
    bool m_anyParams;
};

const AEBuildErrorCase kAEBuildErrorCases[] = {
    // Unknown names.
    {"SELECT NOSUCH FROM PEOPLE", "42S22", "ColumnNotFound", {"NOSUCH"}, false},
    {"SELECT PEOPLE.NOSUCH FROM PEOPLE", "42S22", "MultiPartColNameNotBound", {"PEOPLE.NOSUCH"}, false},
    {"SELECT Z.ID FROM PEOPLE", "42S22", "MultiPartColNameNotBound", {"Z.ID"}, false},
    {"SELECT P.ID FROM PEOPLE AS Q", "42S22", "MultiPartColNameNotBound", {"P.ID"}, false},
    {"SELECT ID FROM PEOPLE WHERE NOSUCH = 1", "42S22", "ColumnNotFound", {"NOSUCH"}, false},
    {"SELECT AMOUNT FROM STORE.PEOPLE", "42S22", "ColumnNotFound", {"AMOUNT"}, false},
    {"SELECT STORE.PEOPLE.AMOUNT FROM STORE.PEOPLE",
     "42S22",
     "MultiPartColNameNotBound",
     {"STORE.PEOPLE.AMOUNT"},
     false},
    {"SELECT * FROM NO_SUCH_TABLE", "42S02", "TableOrViewNotFound", {"NO_SUCH_TABLE"}, false},
    {"SELECT * FROM NOWHERE.PEOPLE", "42S02", "TableOrViewNotFound", {".NOWHERE.PEOPLE"}, false},
    {"SELECT ID FROM PEOPLE P JOIN NO_SUCH_TABLE N ON N.ID = P.ID",
     "42S02",
     "TableOrViewNotFound",
     {"NO_SUCH_TABLE"},
     false},
    {"SELECT * FROM \"no such\"", "42S02", "TableOrViewNotFound", {"no such"}, false},
    // The store has no catalogs: a catalog part is not supported.
    {"SELECT * FROM CAT.STORE.PEOPLE", "HYC00", "CatalogNotSupported", {}, false},
    {"SELECT CAT.STORE.PEOPLE.ID FROM STORE.PEOPLE", "HYC00", "CatalogNotSupported", {}, false},
    // Ambiguous and duplicate names.
    {"SELECT DEPT_ID FROM PEOPLE, DEPTS", "42000", "NonUniqueColRef", {"DEPT_ID"}, false},
    {"SELECT ID FROM PEOPLE, PEOPLE", "42000", "TableOrCorNameNotUnique", {"PEOPLE"}, false},
    {"SELECT 1 FROM PEOPLE P, DEPTS P", "42000", "TableOrCorNameNotUnique", {"P"}, false},
    {"SELECT 1 FROM STORE.PEOPLE, SALES.PEOPLE", "42000", "TableOrCorNameNotUnique", {}, true},
    {"SELECT X.P FROM PEOPLE AS X(P)", "42000", "CorrelationSpecInvalidNumColumns", {}, true},
    {"SELECT X.P FROM DEPTS AS X(P, Q)", "42000", "CorrelationSpecInvalidNumColumns", {}, true},
    {"SELECT 1 FROM DEPTS AS X(P, P, Q)", "42000", "CorrelationSpecNonUniqueColumns", {}, true},
    {"SELECT ID FROM (SELECT ID, ID FROM PEOPLE) D", "42000", "DuplicatedColumnName", {}, true},
    // Grouping.
    {"SELECT NAME, COUNT(*) FROM PEOPLE", "42000", "NonGroupingColInSelList", {}, true},
    {"SELECT NAME FROM PEOPLE GROUP BY CITY", "42000", "NonGroupingColInSelList", {}, true},
    {"SELECT CITY, NAME, COUNT(*) FROM PEOPLE GROUP BY CITY", "42000", "NonGroupingColInSelList", {}, true},
    {"SELECT CITY FROM PEOPLE GROUP BY CITY HAVING AGE > 1", "42000", "NonGroupingColInSelList", {}, true},
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 0", "42000", "GroupByPositionNumberOutOfRange", {}, false},
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 3", "42000", "GroupByPositionNumberOutOfRange", {}, false},
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 70000", "42000", "GroupByPositionNumberOutOfRange", {}, false},
    {"SELECT NAME FROM PEOPLE GROUP BY ?", "42000", "DynParamNotAllowed", {"GROUP BY"}, false},
    {"SELECT ? FROM PEOPLE GROUP BY 1", "42000", "DynParamNotAllowed", {"GROUP BY"}, false},
    {"SELECT * FROM PEOPLE GROUP BY 1", "42000", "GroupByPositionNumberWithStar", {}, false},
    {"SELECT NAME, * FROM PEOPLE GROUP BY 1", "42000", "GroupByPositionNumberWithStar", {}, false},
    {"SELECT SUM(MAX(AGE)) FROM PEOPLE", "42000", "NestedAggrFunctionNotAllowed", {}, false},
    {"SELECT ID FROM PEOPLE WHERE COUNT(*) > 1", "42000", "AggrFunctionInWhere", {}, false},
    {"SELECT COUNT(*) FROM PEOPLE GROUP BY COUNT(*)", "42000", "AggrFnAndSubQueryInGroupBy", {}, false},
    // Ordering.
    {"SELECT DISTINCT NAME FROM PEOPLE ORDER BY CITY", "42000", "OrderByExprNotInSelectDistinct", {}, false},
    {"SELECT NAME FROM PEOPLE ORDER BY 0", "42000", "OrderByPositionNumberOutOfRange", {}, false},
    {"SELECT NAME FROM PEOPLE ORDER BY 2", "42000", "OrderByPositionNumberOutOfRange", {}, false},
    {"SELECT NAME FROM PEOPLE ORDER BY 70000", "42000", "OrderByPositionNumberOutOfRange", {}, false},
    {"SELECT NAME FROM PEOPLE ORDER BY 'x'", "42000", "ConstantOrderByExpression", {}, false},
    {"SELECT NAME FROM PEOPLE ORDER BY ?", "42000", "DynParamNotAllowed", {"ORDER BY"}, false},
    {"SELECT ID AS X, NAME AS X FROM PEOPLE ORDER BY X", "42000", "NonUniqueColRef", {}, true},
    {"SELECT ID FROM PEOPLE ORDER BY NO_SUCH_COLUMN", "42S22", "ColumnNotFound", {"NO_SUCH_COLUMN"}, false},
    {"SELECT * FROM (SELECT NAME FROM PEOPLE ORDER BY NAME) D",
     "42000",
     "OrderByInSubQueryWithoutTop",
     {},
     false},
    {"SELECT ID FROM PEOPLE WHERE ID IN (SELECT DEPT_ID FROM DEPTS ORDER BY 1)",
     "42000",
     "OrderByInSubQueryWithoutTop",
     {},
     false},
    // Set operations and VALUES.
    {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID, TITLE FROM DEPTS",
     "42000",
     "InvalidNumberColumnsSet",
     {},
     true},
    {"SELECT ID, NAME FROM PEOPLE EXCEPT SELECT DEPT_ID FROM DEPTS",
     "42000",
     "InvalidNumberColumnsSet",
     {},
     true},
    {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY TITLE",
     "42S22",
     "ColumnNotFound",
     {},
     true},
    // The right operand of a set operation does not see the left operand's tables.
    {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE PEOPLE.AGE = 1 ORDER BY 1",
     "42S22",
     "MultiPartColNameNotBound",
     {"PEOPLE.AGE"},
     false},
    {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE AGE = 1 ORDER BY 1",
     "42S22",
     "ColumnNotFound",
     {"AGE"},
     false},
    {"SELECT ID FROM PEOPLE UNION ALL SELECT DEPT_ID FROM DEPTS WHERE PEOPLE.AGE = 1",
     "42S22",
     "MultiPartColNameNotBound",
     {"PEOPLE.AGE"},
     false},
    {"SELECT ID FROM PEOPLE UNION SELECT NAME FROM PEOPLE",
     "42000",
     "IncompatibleUnionColumnTypes",
     {"PEOPLE.ID", "PEOPLE.NAME"},
     false},
    // Every row of a VALUES list is as wide as the first.
    {"VALUES (1, 2), (3)", "42000", "InvalidNumberColumnsSet", {}, true},
    {"VALUES (1), (2, 3)", "42000", "InvalidNumberColumnsSet", {}, true},
    {"VALUES (1, 2), (3, 4), (5, 6, 7)", "42000", "InvalidNumberColumnsSet", {}, true},
    {"SELECT * FROM (VALUES (1), (2, 3)) AS V(A)", "42000", "InvalidNumberColumnsSet", {}, true},
    // Sub-queries.
    {"SELECT ID FROM PEOPLE WHERE ID IN (SELECT DEPT_ID, TITLE FROM DEPTS)",
     "42000",
     "MultiExprsInSubQuery",
     {},
     false},
    {"SELECT (SELECT DEPT_ID, TITLE FROM DEPTS) FROM PEOPLE", "42000", "MultiExprsInSubQuery", {}, false},
    // An ON condition sees only its own join's operands.
    {"SELECT 1 FROM PEOPLE JOIN DEPTS ON SALES.PEOPLE.PERSON_ID = PEOPLE.ID, SALES.PEOPLE",
     "42S22",
     "MultiPartColNameNotBound",
     {},
     true},
    {"SELECT 1 FROM PEOPLE P JOIN DEPTS D ON X.PERSON_ID = P.ID, SALES.PEOPLE X",
     "42S22",
     "MultiPartColNameNotBound",
     {"X.PERSON_ID"},
     false},
    {"SELECT 1 FROM PEOPLE P JOIN DEPTS D ON PERSON_ID = P.ID, SALES.PEOPLE X",
     "42S22",
     "ColumnNotFound",
     {"PERSON_ID"},
     false},
    // A name both operands of the join have is ambiguous in its ON condition.
    {"SELECT 1 FROM PEOPLE JOIN DEPTS ON DEPT_ID = DEPT_ID", "42000", "NonUniqueColRef", {"DEPT_ID"}, false},
    {"SELECT 1 FROM PEOPLE LEFT OUTER JOIN DEPTS ON DEPT_ID = 10",
     "42000",
     "NonUniqueColRef",
     {"DEPT_ID"},
     false},
    {"SELECT 1 FROM {oj PEOPLE LEFT OUTER JOIN DEPTS ON DEPT_ID = 10}",
     "42000",
     "NonUniqueColRef",
     {"DEPT_ID"},
     false},
    {"SELECT 1 FROM PEOPLE JOIN DEPTS ON PEOPLE.DEPT_ID = DEPTS.DEPT_ID JOIN SALES.PEOPLE S ON DEPT_ID = "
     "S.PERSON_ID",
     "42000",
     "NonUniqueColRef",
     {"DEPT_ID"},
     false},
    {"SELECT 1 FROM PEOPLE JOIN DEPTS ON COUNT(*) > 1", "42000", "AggrFunctionInOn", {}, false},
    // More names: a star over a relation the query does not have; a derived table whose columns
    // repeat a name; an inner join's ON condition does not see the outer join's left operand.
    {"SELECT D.* FROM PEOPLE P", "42000", "InvalidColumnPrefix", {"D"}, false},
    {"SELECT * FROM (SELECT * FROM PEOPLE, DEPTS) D",
     "42000",
     "DuplicatedColumnName",
     {"DEPT_ID", "D"},
     false},
    {"SELECT 1 FROM PEOPLE P JOIN (DEPTS D JOIN SALES.PEOPLE S ON S.PERSON_ID = P.ID) ON P.ID = S.PERSON_ID",
     "42S22",
     "MultiPartColNameNotBound",
     {"P.ID"},
     false},
    {"SELECT * FROM PEOPLE, DEPTS ORDER BY DEPT_ID", "42000", "NonUniqueColRef", {"DEPT_ID"}, false},
    {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY DEPT_ID",
     "42000",
     "OrderByExprNotInSelectList",
     {},
     false},
    {"SELECT TOP 2 NAME FROM PEOPLE LIMIT 2", "42000", "TopAndLimit", {}, false},
    // An enclosing query that groups: its columns in a sub-query must be grouped too.
    {"SELECT CITY FROM PEOPLE P GROUP BY CITY HAVING (SELECT COUNT(*) FROM DEPTS WHERE TITLE = P.NAME) > 0",
     "42000",
     "NonGroupingColInSelList",
     {"STORE.PEOPLE.NAME"},
     false},
    {"SELECT CITY, (SELECT P.AGE FROM DEPTS) FROM PEOPLE P GROUP BY CITY",
     "42000",
     "NonGroupingColInSelList",
     {"STORE.PEOPLE.AGE"},
     false},
    {"SELECT CITY FROM PEOPLE GROUP BY CITY ORDER BY NAME",
     "42000",
     "NonGroupingColInSelList",
     {"STORE.PEOPLE.NAME"},
     false},
    // A parameter is one value for every group; the column beside it is not.
    {"SELECT NAME FROM PEOPLE GROUP BY NAME HAVING AGE > ?",
     "42000",
     "NonGroupingColInSelList",
     {"STORE.PEOPLE.AGE"},
     false},
    {"SELECT SUM(NAME) FROM PEOPLE", "42000", "InvalidOperandTypeForSetFn", {"SQL_VARCHAR", "SUM"}, false},
    // The parser takes no PERCENT after TOP.
    {"SELECT TOP 50 PERCENT NAME FROM PEOPLE", "42000", "ParsingFailure", {}, true},
    // Function calls: an unknown name, a wrong argument count.
    {"SELECT {fn NOSUCHFN(NAME)} FROM PEOPLE", "42000", "InvalidScalarFnName", {"NOSUCHFN"}, false},
    {"SELECT {fn UCASE(NAME, CITY)} FROM PEOPLE", "42000", "InvalidScalarFnArgCount", {"UCASE"}, false},
    // Without DROP TABLE in the data source's support mask: the store names its setting.
    {"DROP TABLE PEOPLE", "HYC00", "TestStoreDdlSwitchedOff", {"DROP TABLE", "DropTable"}, false},
};

} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav

#endif
