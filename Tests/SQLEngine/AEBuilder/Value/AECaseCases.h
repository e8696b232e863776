// CASE, COALESCE and NULLIF against the seeded store, as data: the SQL text and either the tree
// prepared from it (the outline as AEBuildHarness.h dumps it, or nullptr when only the result
// column matters) with the result column "NAME TYPE(size) [UNSIGNED] [NOT NULL]", or the refusal
// "error KEY STATE: params".
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AECASECASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AECASECASES_H

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{

struct AECaseCase
{
    const char* m_sql;
    // The outline before the "=>" line; nullptr: not pinned.
    const char* m_outline;
    // The columns of the query, or the whole refusal text.
    const char* m_result;
};

const AECaseCase kAECaseCases[] = {
    // The two CASE forms.
    {"SELECT CASE WHEN AGE > 0 THEN 1 END FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AESearchedCase\n"
     "                    AEValueList\n"
     "                        AESearchedWhenClause\n"
     "                            AEComparison: GT\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                                AEValueList\n"
     "                                    AELiteral: 0; Unsigned Integer Literal\n"
     "                            AELiteral: 1; Unsigned Integer Literal\n",
     "EXPR_1 SMALLINT(5) UNSIGNED"},
    {"SELECT CASE ID WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AESimpleCase\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEValueList\n"
     "                        AESimpleWhenClause\n"
     "                            AELiteral: 1; Unsigned Integer Literal\n"
     "                            AELiteral: a; Character String Literal\n"
     "                        AESimpleWhenClause\n"
     "                            AELiteral: 2; Unsigned Integer Literal\n"
     "                            AELiteral: b; Character String Literal\n"
     "                    AELiteral: c; Character String Literal\n",
     "EXPR_1 WVARCHAR(1)"},
    // COALESCE of three: each argument once, typed as the CASE of three WHENs without ELSE.
    {"SELECT COALESCE(NAME, CITY, 'x') FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AECoalesce\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                        AELiteral: x; Character String Literal\n",
     "EXPR_1 WVARCHAR(20)"},
    // NULLIF over the comparison of its arguments, of the first argument's type, as CASE WHEN a =
    // b THEN NULL ELSE a END.
    {"SELECT NULLIF(AGE, 5) FROM PEOPLE",
     "AEQuery\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: EXPR_1\n"
     "                AENullIf\n"
     "                    AEComparison: EQ\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                        AEValueList\n"
     "                            AELiteral: 5; Unsigned Integer Literal\n",
     "EXPR_1 SMALLINT(5)"},
    {"SELECT NULLIF(NAME, 1) FROM PEOPLE", nullptr, "EXPR_1 VARCHAR(20)"},
    {"SELECT NULLIF('a', NAME) FROM PEOPLE", nullptr, "EXPR_1 WCHAR(1)"},
    {"SELECT NULLIF(AGE, ?) FROM PEOPLE", nullptr, "EXPR_1 SMALLINT(5)"},

    // Result types across the branches: the union rule of UNION columns.
    {"SELECT CASE WHEN ID = 1 THEN AGE ELSE ID END FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},
    {"SELECT CASE WHEN ID = 1 THEN NAME ELSE CITY END FROM PEOPLE", nullptr, "EXPR_1 VARCHAR(20)"},
    {"SELECT CASE WHEN ID = 1 THEN V ELSE LV END FROM TEXTS", nullptr, "EXPR_1 LONGVARCHAR(2000)"},
    {"SELECT CASE WHEN ID = 1 THEN C ELSE WC END FROM TEXTS", nullptr, "EXPR_1 WVARCHAR(8)"},
    {"SELECT CASE WHEN ID = 1 THEN UTI ELSE USI END FROM NUMBERS", nullptr, "EXPR_1 SMALLINT(5) UNSIGNED"},
    {"SELECT CASE WHEN ID = 1 THEN UI ELSE I END FROM NUMBERS", nullptr, "EXPR_1 BIGINT(19)"},
    {"SELECT CASE WHEN ID = 1 THEN R ELSE DEC END FROM NUMBERS", nullptr, "EXPR_1 DOUBLE(15)"},
    {"SELECT COALESCE(UBI, BI) FROM NUMBERS", nullptr, "EXPR_1 DECIMAL(20)"},
    {"SELECT CASE WHEN ID = 1 THEN IY ELSE IMO END FROM MOMENTS", nullptr, "EXPR_1 INTERVAL_YEAR_TO_MONTH(7)"},
    {"SELECT CASE WHEN ID = 1 THEN CASE WHEN AGE = 2 THEN 'a' ELSE 'bb' END ELSE NAME END FROM PEOPLE",
     nullptr, "EXPR_1 WVARCHAR(20)"},
    {"SELECT CASE WHEN ID IN (SELECT DEPT_ID FROM DEPTS) THEN (SELECT MAX(AGE) FROM PEOPLE) END FROM PEOPLE",
     nullptr, "EXPR_1 SMALLINT(5)"},

    // NULL branches: left out of the typing, unless every branch is NULL.
    {"SELECT CASE WHEN ID = 1 THEN NULL ELSE 5 END FROM PEOPLE", nullptr, "EXPR_1 SMALLINT(5) UNSIGNED"},
    {"SELECT CASE WHEN ID = 1 THEN NULL END FROM PEOPLE", nullptr, "EXPR_1 WCHAR(1)"},
    {"SELECT COALESCE(NULL, NULL) FROM PEOPLE", nullptr, "EXPR_1 WCHAR(1)"},
    {"SELECT COALESCE(NULL, AGE) FROM PEOPLE", nullptr, "EXPR_1 SMALLINT(5)"},

    // A CASE can give NULL without ELSE, from a NULL branch and as NULLIF, whatever its
    // branches' columns allow; with an ELSE and no NULL branch it keeps their NOT NULL.
    {"SELECT CASE WHEN AGE = 1 THEN ID END FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},
    {"SELECT CASE WHEN AGE = 1 THEN ID ELSE NULL END FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},
    {"SELECT CASE ID WHEN 1 THEN ID END FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},
    {"SELECT NULLIF(ID, 1) FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},
    {"SELECT COALESCE(ID, ID) FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},
    {"SELECT CASE WHEN AGE = 1 THEN ID ELSE ID END FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10) NOT NULL"},
    {"SELECT CASE ID WHEN 1 THEN ID ELSE DEPT_ID END FROM PEOPLE", nullptr, "EXPR_1 INTEGER(10)"},

    // Parameters take their type from the other branches or the operand.
    {"SELECT COALESCE(?, AGE) FROM PEOPLE", nullptr, "EXPR_1 SMALLINT(5)"},
    {"SELECT CASE ? WHEN 1 THEN 'a' END FROM PEOPLE", nullptr, "EXPR_1 WCHAR(1)"},

    // CASE wherever a value stands: WHERE, GROUP BY, over aggregates.
    {"SELECT ID FROM PEOPLE WHERE CASE WHEN AGE IS NULL THEN 0 ELSE AGE END > 30", nullptr,
     "ID INTEGER(10) NOT NULL"},
    {"SELECT ID FROM PEOPLE WHERE COALESCE(CITY, 'x') = 'Oslo'", nullptr, "ID INTEGER(10) NOT NULL"},
    {"SELECT CASE WHEN COUNT(*) > 1 THEN 1 ELSE 0 END FROM PEOPLE", nullptr, "EXPR_1 SMALLINT(5) UNSIGNED"},
    {"SELECT CASE WHEN AGE > 1 THEN 1 ELSE 0 END, COUNT(*) FROM PEOPLE GROUP BY CASE WHEN AGE > 1 THEN 1 "
     "ELSE 0 END",
     nullptr, "EXPR_1 SMALLINT(5) UNSIGNED; EXPR_2 BIGINT(19) NOT NULL"},

    // Refusals: branches without a common type list the types up to the one that failed; the
    // errors of the parts pass through.
    {"SELECT CASE WHEN ID = 1 THEN 1 ELSE 'a' END FROM PEOPLE", nullptr,
     "error IncompatibleCaseResultTypes 42000: (SQL_SMALLINT, SQL_WCHAR)"},
    {"SELECT CASE WHEN ID = 1 THEN 1 ELSE {d '2020-01-01'} END FROM PEOPLE", nullptr,
     "error IncompatibleCaseResultTypes 42000: (SQL_SMALLINT, SQL_TYPE_DATE)"},
    {"SELECT CASE WHEN ID = 1 THEN 1 WHEN ID = 2 THEN NULL WHEN ID = 3 THEN 'x' ELSE 2 END FROM PEOPLE",
     nullptr, "error IncompatibleCaseResultTypes 42000: (SQL_SMALLINT, SQL_WCHAR)"},
    {"SELECT CASE WHEN ID = 1 THEN DT WHEN ID = 2 THEN DT ELSE TM END FROM MOMENTS", nullptr,
     "error IncompatibleCaseResultTypes 42000: (SQL_TYPE_DATE, SQL_TYPE_DATE, SQL_TYPE_TIME)"},
    {"SELECT COALESCE(AGE, 'x') FROM PEOPLE", nullptr,
     "error IncompatibleCaseResultTypes 42000: (SQL_SMALLINT, SQL_WCHAR)"},
    {"SELECT CASE WHEN NOSUCH = 1 THEN 1 END FROM PEOPLE", nullptr, "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT CASE NOSUCH WHEN 1 THEN 1 END FROM PEOPLE", nullptr, "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT CASE ID WHEN 1 THEN NOSUCH END FROM PEOPLE", nullptr, "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT CASE ID WHEN 1 THEN 2 ELSE NOSUCH END FROM PEOPLE", nullptr, "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT NULLIF(NOSUCH, 1) FROM PEOPLE", nullptr, "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT COALESCE(NAME, NOSUCH) FROM PEOPLE", nullptr, "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT CASE WHEN ID = 1 THEN SUM(AGE) END FROM PEOPLE", nullptr,
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.ID"},
    {"SELECT ID FROM PEOPLE WHERE CASE WHEN SUM(AGE) > 1 THEN 1 END = 1", nullptr,
     "error AggrFunctionInWhere 42000:"},
};

} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav

#endif
