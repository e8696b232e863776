// How SQL_IDENTIFIER_CASE and delimited names decide which names match, as data: run in process by
// AEIdentifierCaseTest and through a driver manager by the prepare-error program.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_AEIDENTIFIERCASECASES_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_AEIDENTIFIERCASECASES_H

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{

// A statement and what preparing it gives with SQL_IDENTIFIER_CASE 3 (SQL_IC_SENSITIVE) and with 4
// (SQL_IC_MIXED, names matched without regard to case): the SQLSTATE of the refusal, or "runs" for a
// statement that builds (and a driver then runs).
struct AEIdentifierCaseCase
{
    const char* m_sql;
    const char* m_sensitive;
    const char* m_mixed;
};

const AEIdentifierCaseCase kAEIdentifierCaseCases[] = {
    // "A" and "a" are two columns, or the same name twice.
    {"SELECT x FROM (SELECT ID AS X, AGE AS x FROM PEOPLE) D", "runs", "42000"},
    {"SELECT D.X FROM (SELECT ID AS X, AGE AS x FROM PEOPLE) D", "runs", "42000"},
    // Correlation names p and P are two names, or collide.
    {"SELECT p.ID, P.TITLE FROM PEOPLE p, DEPTS P", "runs", "42000"},
    {"SELECT p.ID FROM PEOPLE P", "42S22", "runs"},
    // Column names.
    {"SELECT id FROM PEOPLE", "42S22", "runs"},
    {"SELECT ID FROM PEOPLE WHERE city = 'Oslo'", "42S22", "runs"},
    {"SELECT \"LOWER\" FROM \"My Table\"", "42S22", "runs"},
    {"SELECT \"lower\" FROM \"My Table\"", "runs", "runs"},
    {"SELECT LOWER FROM \"My Table\"", "42S22", "runs"},
    // Delimited names: a blank, a keyword, brackets, back quotes and an embedded quote.
    {"SELECT \"a b\", \"SELECT\" FROM \"My Table\"", "runs", "runs"},
    {"SELECT [a b], [SELECT], `lower` FROM [My Table]", "runs", "runs"},
    {"SELECT `a b` AS \"say \"\"hi\"\"\" FROM STORE.`My Table`", "runs", "runs"},
    {"SELECT T.\"a b\" FROM \"My Table\" AS T WHERE T.[SELECT] = 'one'", "runs", "runs"},
    {"SELECT a b FROM \"My Table\"", "42S22", "42S22"},
    {"SELECT SELECT FROM \"My Table\"", "42000", "42000"},
    {"SELECT \"A B\" FROM \"My Table\"", "42S22", "runs"},
};

} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav

#endif
