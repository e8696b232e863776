// The row shape of the scalar function catalogue's table (AEScalarFnCatalogueTest.cpp): one call
// of a built-in function, prepared in a SELECT over the seeded store, and either the types the
// catalogue gives it or the SQL error it raises. Each family of functions keeps its rows in a
// header of its own (AEScalarFn...Cases.h).
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNCATALOGUECASE_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AESCALARFNCATALOGUECASE_H

namespace Varav
{
namespace Tests
{
namespace AEScalarFnCatalogueTest
{

// m_call: the call as written in the select list ("ABS(TI)"); the test prepares
//   "SELECT <m_call> FROM <m_from>", or "SELECT <m_call>" when m_from is nullptr.
// m_from: a table of Tests/SQLEngine/Corpus/Seeds/Store.seed (NUMBERS, TEXTS, MOMENTS, PEOPLE,
//   DEPTS ...), or nullptr.
// m_result: the outermost function call's result type, as
//   "SQL_TYPE(length, precision, scale)" with " UNSIGNED" after an unsigned number (the type
//   factory also marks character, date and other types unsigned: after those the mark may be
//   written or left out, the comparison ignores it), the SQL type as
//   SqlDataTypeUtilities::GetStringForSqlType names it ("SQL_VARCHAR(300, 0, 0)",
//   "SQL_SMALLINT(5, 5, 0) UNSIGNED"), the length being GetLengthOrIntervalPrecision; or the
//   refusal "error KEY STATE: param, param" as AEBuildHarness writes it
//   ("error ScalarFnDomainError 22003: SQRT").
// m_arguments: the types the call expects of its arguments, in the same form, "; " between them
//   ("" for none); nullptr when they are not pinned (always for an error row).
struct AEScalarFnCase
{
    const char* m_call;
    const char* m_from;
    const char* m_result;
    const char* m_arguments;
};

} // namespace AEScalarFnCatalogueTest
} // namespace Tests
} // namespace Varav

#endif
