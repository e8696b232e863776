// INSERT, UPDATE, DELETE and procedure calls against the seeded store, as data: the settings of
// the store's engine ("engine.readonly=Y") or nullptr, the SQL text, and what preparing it gives:
// the statement's tree as AEBuildHarness.h dumps it, or the refusal "error KEY STATE: params".
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_STATEMENT_AEDMLCASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_STATEMENT_AEDMLCASES_H

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{

// Lists statements that change data or call procedures, each next to the exact text preparing it
// must give. In an accepted tree the target table comes first, then the rows, query or set
// clauses, and last the listed columns or the condition. An INSERT without a column list has no
// such last part, while an UPDATE or DELETE without WHERE ends in AEBooleanTrue. A procedure call
// holds its arguments in one AEValueList. The rows lean on the seeded tables: PEOPLE has five
// columns, so a change to the seed can change the trees and the counts in the errors.
struct AEDmlCase
{
    // Null means that the store's engine runs with its defaults, so it has to be tested before it
    // is read as a string. The rows that set engine.readonly=Y are chosen so that other errors are
    // possible too: INSERT INTO PEOPLE (ID, ID) VALUES (1) names a column twice and has too few
    // values, and NOSUCH is no table. InvalidOpDriverReadOnly as the answer shows that this check
    // comes before the others. Without the setting, a repeated column in an INSERT gives
    // DuplicateInsertColumn.
    const char* m_settings;
    // One statement per row, with ODBC escapes for dates, times and calls. For calls the
    // parentheses matter: LIST_DEPTS takes one argument, so LIST_DEPTS() stands for its default
    // and yields one AEParameter, while LIST_DEPTS without a list is refused with the counts 1, 0.
    // RESET takes none, and both forms give an empty list. In {? = call ADD_ONE(?)} the return
    // value is a parameter as well, which is why the tree shows two. SPLIT_NAME() is refused
    // because its parameter 1 has no default.
    const char* m_sql;
    // A tree has one node per line, four spaces for each level and a line break after every node,
    // the last included; a refusal has no line break. The order of an error's parameters matters.
    // InvalidNumberInsertValues gives the number of columns and then of values: a row of two for
    // all of PEOPLE reads 5, 2, and (1), (2, 3) for one column reads 1, 2 because the second row
    // is at fault. IncompatibleInsertType gives the column's type before the value's. An error
    // without parameters ends at the colon.
    const char* m_expected;
};

// clang-format off
const AEDmlCase kAEDmlCases[] = {
    // INSERT: rows shaped after all columns in table order, or after the listed ones; DEFAULT VALUES;
    // a query as the source, built where the target is not visible.
    {nullptr, "INSERT INTO PEOPLE VALUES (1, 'a', 'b', 3, 4)",
     "AEInsert\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEInsertionTable\n"
     "        AEValueList\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "            AELiteral: a; Character String Literal\n"
     "            AELiteral: b; Character String Literal\n"
     "            AELiteral: 3; Unsigned Integer Literal\n"
     "            AELiteral: 4; Unsigned Integer Literal\n"},
    {nullptr, "INSERT INTO PEOPLE (DEPT_ID, ID) VALUES (1, 2), (3, 4)",
     "AEInsert\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEInsertionTable\n"
     "        AEValueList\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "            AELiteral: 2; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AELiteral: 3; Unsigned Integer Literal\n"
     "            AELiteral: 4; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"},
    {nullptr, "INSERT INTO PEOPLE DEFAULT VALUES",
     "AEInsertDefaults\n"
     "    AETable: STORE.PEOPLE\n"},
    {nullptr, "INSERT INTO PEOPLE (ID) SELECT DEPT_ID FROM DEPTS",
     "AEInsert\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEProject\n"
     "        AETable: STORE.DEPTS\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"},
    {nullptr, "INSERT INTO PEOPLE (ID, AGE) VALUES (?, DEFAULT)",
     "AEInsert\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEInsertionTable\n"
     "        AEValueList\n"
     "            AEParameter\n"
     "            AEDefault\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"},
    {nullptr, "INSERT INTO STORE.\"My Table\" (\"a b\", \"lower\") VALUES (1, NULL)",
     "AEInsert\n"
     "    AETable: STORE.My Table\n"
     "    AEInsertionTable\n"
     "        AEValueList\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "            AENull\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"My Table\".\"a b\"\n"
     "        AEColumn: \"STORE\".\"My Table\".\"lower\"\n"},
    {nullptr, "INSERT INTO PEOPLE (ID) VALUES ((SELECT COUNT(*) FROM DEPTS))",
     "AEInsert\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEInsertionTable\n"
     "        AEValueList\n"
     "            AEValueSubQuery\n"
     "                AEProject\n"
     "                    AEAggregate\n"
     "                        AETable: STORE.DEPTS\n"
     "                        AEValueList\n"
     "                            AECountStarAggrFunction\n"
     "                    AEValueList\n"
     "                        AERename: EXPR_1\n"
     "                            AEProxyColumn: AEAggregate - column #0\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"},
    // Refused INSERTs: a column twice, rows or queries of the wrong width, unknown names, values the
    // column cannot take, an aggregate in a row.
    {nullptr, "INSERT INTO PEOPLE (ID, ID) VALUES (1, 2)", "error DuplicateInsertColumn 42000: ID"},
    {nullptr, "INSERT INTO PEOPLE (ID, NAME) VALUES (1)", "error InvalidNumberInsertValues 21S01: 2, 1"},
    {nullptr, "INSERT INTO PEOPLE (ID, NAME) VALUES (1, 'a', 2)", "error InvalidNumberInsertValues 21S01: 2, 3"},
    {nullptr, "INSERT INTO PEOPLE (ID) VALUES (1), (2, 3)", "error InvalidNumberInsertValues 21S01: 1, 2"},
    {nullptr, "INSERT INTO PEOPLE VALUES (1, 'a')", "error InvalidNumberInsertValues 21S01: 5, 2"},
    {nullptr, "INSERT INTO PEOPLE (ID) SELECT ID, AGE FROM PEOPLE", "error InvalidNumberInsertValues 21S01: 1, 2"},
    {nullptr, "INSERT INTO PEOPLE (NOSUCH) VALUES (1)", "error ColumnNotFound 42S22: NOSUCH"},
    {nullptr, "INSERT INTO NOSUCH VALUES (1)", "error TableOrViewNotFound 42S02: NOSUCH"},
    {nullptr, "INSERT INTO PEOPLE (ID) VALUES ({d '2020-01-01'})", "error IncompatibleInsertType 22018: SQL_INTEGER, SQL_TYPE_DATE"},
    {nullptr, "INSERT INTO MOMENTS (DT) VALUES (5)", "error IncompatibleInsertType 22018: SQL_TYPE_DATE, SQL_SMALLINT"},
    {nullptr, "INSERT INTO MOMENTS (ID, DT) VALUES (1, {t '10:00:00'})", "error IncompatibleInsertType 22018: SQL_TYPE_DATE, SQL_TYPE_TIME"},
    {nullptr, "INSERT INTO PEOPLE (ID) SELECT DT FROM MOMENTS", "error IncompatibleInsertType 22018: SQL_INTEGER, SQL_TYPE_DATE"},
    {nullptr, "INSERT INTO PEOPLE (ID) SELECT ID FROM PEOPLE WHERE PEOPLE.NOSUCH = 1", "error MultiPartColNameNotBound 42S22: PEOPLE.NOSUCH"},
    {nullptr, "INSERT INTO PEOPLE (ID) VALUES (NOSUCH)", "error ColumnNotFound 42S22: NOSUCH"},
    {nullptr, "INSERT INTO PEOPLE (ID) VALUES (COUNT(*))", "error AggrFunctionNotInSelListOrHaving 42000:"},
    // UPDATE: TRUE without WHERE; values see the target, sub-queries too.
    {nullptr, "UPDATE PEOPLE SET AGE = 1",
     "AESearchedUpdate\n"
     "    AETable: STORE.PEOPLE\n"
     "    AESetClauseList\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "    AEBooleanTrue\n"},
    {nullptr, "UPDATE PEOPLE SET AGE = AGE + 1, NAME = NULL WHERE ID = 3",
     "AESearchedUpdate\n"
     "    AETable: STORE.PEOPLE\n"
     "    AESetClauseList\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AENull\n"
     "    AEComparison: EQ\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEValueList\n"
     "            AELiteral: 3; Unsigned Integer Literal\n"},
    {nullptr, "UPDATE PEOPLE SET AGE = (SELECT COUNT(*) FROM DEPTS WHERE DEPTS.DEPT_ID = PEOPLE.DEPT_ID)",
     "AESearchedUpdate\n"
     "    AETable: STORE.PEOPLE\n"
     "    AESetClauseList\n"
     "        AESetClause\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEValueSubQuery {correlated}\n"
     "                AEProject\n"
     "                    AEAggregate\n"
     "                        AESelect\n"
     "                            AETable: STORE.DEPTS\n"
     "                            AEComparison: EQ\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\" {outer}\n"
     "                        AEValueList\n"
     "                            AECountStarAggrFunction\n"
     "                    AEValueList\n"
     "                        AERename: EXPR_1\n"
     "                            AEProxyColumn: AEAggregate - column #0\n"
     "    AEBooleanTrue\n"},
    // Refused UPDATEs: a column set twice (names as resolved), unknown names, aggregates.
    {nullptr, "UPDATE PEOPLE SET AGE = 1, AGE = 2", "error DuplicatedUpdateColumnName 42000: AGE"},
    {nullptr, "UPDATE PEOPLE SET AGE = 1, age = 2", "error DuplicatedUpdateColumnName 42000: AGE"},
    {nullptr, "UPDATE PEOPLE SET NOSUCH = 1", "error ColumnNotFound 42S22: NOSUCH"},
    {nullptr, "UPDATE PEOPLE SET AGE = NOSUCH", "error ColumnNotFound 42S22: NOSUCH"},
    {nullptr, "UPDATE PEOPLE SET AGE = 1 WHERE NOSUCH = 2", "error ColumnNotFound 42S22: NOSUCH"},
    {nullptr, "UPDATE NOSUCH SET AGE = 1", "error TableOrViewNotFound 42S02: NOSUCH"},
    {nullptr, "UPDATE PEOPLE SET AGE = 1 + MAX(AGE)", "error AggrFunctionNotInSelListOrHaving 42000:"},
    {nullptr, "UPDATE PEOPLE SET AGE = (SELECT MAX(PEOPLE.AGE) FROM DEPTS)", "error AggrFunctionNotInSelListOrHaving 42000:"},
    {nullptr, "UPDATE PEOPLE SET AGE = 1 WHERE COUNT(*) > 1", "error AggrFunctionInWhere 42000:"},
    // DELETE.
    {nullptr, "DELETE FROM PEOPLE",
     "AESearchedDelete\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEBooleanTrue\n"},
    {nullptr, "DELETE FROM PEOPLE WHERE NOT EXISTS (SELECT * FROM DEPTS WHERE DEPTS.DEPT_ID = PEOPLE.DEPT_ID)",
     "AESearchedDelete\n"
     "    AETable: STORE.PEOPLE\n"
     "    AENot\n"
     "        AEExistsPredicate\n"
     "            AESubQuery {correlated}\n"
     "                AEProject\n"
     "                    AESelect\n"
     "                        AETable: STORE.DEPTS\n"
     "                        AEComparison: EQ\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "                            AEValueList\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\" {outer}\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "                        AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
     "                        AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n"},
    {nullptr, "DELETE FROM NOSUCH", "error TableOrViewNotFound 42S02: NOSUCH"},
    {nullptr, "DELETE FROM PEOPLE WHERE COUNT(*) > 1", "error AggrFunctionInWhere 42000:"},
    // A read-only store refuses every change naming the statement, before the table or any column
    // is looked up, and before the statement's own faults.
    {"engine.readonly=Y", "INSERT INTO PEOPLE (ID) VALUES (9)", "error InvalidOpDriverReadOnly 42000: INSERT"},
    {"engine.readonly=Y", "INSERT INTO NOSUCH VALUES (1)", "error InvalidOpDriverReadOnly 42000: INSERT"},
    {"engine.readonly=Y", "INSERT INTO PEOPLE DEFAULT VALUES", "error InvalidOpDriverReadOnly 42000: INSERT"},
    {"engine.readonly=Y", "INSERT INTO PEOPLE (ID, ID) VALUES (1)", "error InvalidOpDriverReadOnly 42000: INSERT"},
    {"engine.readonly=Y", "UPDATE PEOPLE SET AGE = 1", "error InvalidOpDriverReadOnly 42000: UPDATE"},
    {"engine.readonly=Y", "UPDATE NOSUCH SET NOSUCH = 1", "error InvalidOpDriverReadOnly 42000: UPDATE"},
    {"engine.readonly=Y", "DELETE FROM PEOPLE", "error InvalidOpDriverReadOnly 42000: DELETE"},
    {"engine.readonly=Y", "DELETE FROM NOSUCH", "error InvalidOpDriverReadOnly 42000: DELETE"},
    // Procedure calls: with a return value, output arguments, an empty list of defaults, no list.
    {nullptr, "{call STORE.ADD_ONE(1)}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"},
    {nullptr, "{? = call ADD_ONE(?)}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AEParameter\n"
     "            AEParameter\n"},
    {nullptr, "{call SPLIT_NAME(?, ?, ?, ' ')}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AEParameter\n"
     "            AEParameter\n"
     "            AEParameter\n"
     "            AELiteral:  ; Character String Literal\n"},
    {nullptr, "{call LIST_DEPTS()}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AEParameter\n"},
    {nullptr, "{call SALES.RESET}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"},
    {nullptr, "{call SALES.RESET()}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"},
    {nullptr, "{call ADD_ONE((SELECT MAX(ID) FROM PEOPLE))}",
     "AEProcedureCall\n"
     "    AEProcedure: \n"
     "        AEValueList\n"
     "            AEValueSubQuery\n"
     "                AEProject\n"
     "                    AEAggregate\n"
     "                        AETable: STORE.PEOPLE\n"
     "                        AEValueList\n"
     "                            AEAggrFunction: MAX ALL\n"
     "                                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEValueList\n"
     "                        AERename: EXPR_1\n"
     "                            AEProxyColumn: AEAggregate - column #0\n"},
    // Refused calls: no such procedure (named as written), argument counts (42000) and a DEFAULT
    // for a parameter without one (07S01) as the procedure node checks them.
    {nullptr, "{call NOSUCH(1)}", "error StoredProcedureNotFound HY000: NOSUCH"},
    {nullptr, "{call STORE.NOSUCH}", "error StoredProcedureNotFound HY000: .STORE.NOSUCH"},
    {nullptr, "{call ADD_ONE(1, 2)}", "error InvalidNumberProcedureParameters 42000: ADD_ONE, 1, 2"},
    {nullptr, "{call SPLIT_NAME()}", "error DefaultSpecForNonDefaultParam 07S01: 1"},
    {nullptr, "{call LIST_DEPTS}", "error InvalidNumberProcedureParameters 42000: LIST_DEPTS, 1, 0"},
    {nullptr, "{call ADD_ONE(NOSUCH)}", "error ColumnNotFound 42S22: NOSUCH"},
    // An aggregate stands in no clause of a call; one inside a sub-query is that query's own.
    {nullptr, "{call ADD_ONE(COUNT(*))}", "error AggrFunctionNotInSelListOrHaving 42000:"},
    {nullptr, "{call ADD_ONE(1 + MAX(2))}", "error AggrFunctionNotInSelListOrHaving 42000:"},
};
// clang-format on

} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav

#endif
