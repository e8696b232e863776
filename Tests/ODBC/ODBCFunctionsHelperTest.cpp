/*
 * Checks the driver's table of exported functions and the three answers it gives to
 * SQLGetFunctions: the ODBC 3 bitmap, the ODBC 2 array and the reply for one function id. The
 * first three tests compare the helper with ExportedIds, a list written out here, so that the
 * helper's table is not its own witness. Output buffers start with values that a right answer
 * overwrites, which makes an entry left unwritten show up.
 */
#include "ODBC/ODBCFunctionsHelper.h"

#include <gtest/gtest.h>

#include <sqlext.h>
#include <sqlucode.h>

#include <set>
#include <string>
#include <vector>

using namespace Varav::ODBC;

namespace
{

// The library's exports by function id, from the driver manager's headers: 28 single-form and
// 31 ANSI/wide pairs, 90 names.
std::set<SQLUSMALLINT> ExportedIds()
{
    // An ANSI/wide pair shares one id, so the set has 28 + 31 = 59 members. A newly exported
    // function needs its id here too, or the table and bitmap tests fail.
    return {SQL_API_SQLALLOCHANDLE,    SQL_API_SQLBINDCOL,          SQL_API_SQLBINDPARAMETER,
            SQL_API_SQLBROWSECONNECT,  SQL_API_SQLCANCEL,           SQL_API_SQLCANCELHANDLE,
            SQL_API_SQLCLOSECURSOR,    SQL_API_SQLCOLATTRIBUTE,     SQL_API_SQLCOLUMNPRIVILEGES,
            SQL_API_SQLCOLUMNS,        SQL_API_SQLCONNECT,          SQL_API_SQLCOPYDESC,
            SQL_API_SQLDESCRIBECOL,    SQL_API_SQLDESCRIBEPARAM,    SQL_API_SQLDISCONNECT,
            SQL_API_SQLDRIVERCONNECT,  SQL_API_SQLENDTRAN,          SQL_API_SQLEXECDIRECT,
            SQL_API_SQLEXECUTE,        SQL_API_SQLEXTENDEDFETCH,    SQL_API_SQLFETCH,
            SQL_API_SQLFETCHSCROLL,    SQL_API_SQLFOREIGNKEYS,      SQL_API_SQLFREEHANDLE,
            SQL_API_SQLFREESTMT,       SQL_API_SQLGETCONNECTATTR,   SQL_API_SQLGETCURSORNAME,
            SQL_API_SQLGETDATA,        SQL_API_SQLGETDESCFIELD,     SQL_API_SQLGETDESCREC,
            SQL_API_SQLGETDIAGFIELD,   SQL_API_SQLGETDIAGREC,       SQL_API_SQLGETENVATTR,
            SQL_API_SQLGETFUNCTIONS,   SQL_API_SQLGETINFO,          SQL_API_SQLGETSTMTATTR,
            SQL_API_SQLGETTYPEINFO,    SQL_API_SQLMORERESULTS,      SQL_API_SQLNATIVESQL,
            SQL_API_SQLNUMPARAMS,      SQL_API_SQLNUMRESULTCOLS,    SQL_API_SQLPARAMDATA,
            SQL_API_SQLPREPARE,        SQL_API_SQLPRIMARYKEYS,      SQL_API_SQLPROCEDURECOLUMNS,
            SQL_API_SQLPROCEDURES,     SQL_API_SQLPUTDATA,          SQL_API_SQLROWCOUNT,
            SQL_API_SQLSETCONNECTATTR, SQL_API_SQLSETCURSORNAME,    SQL_API_SQLSETDESCFIELD,
            SQL_API_SQLSETDESCREC,     SQL_API_SQLSETENVATTR,       SQL_API_SQLSETPOS,
            SQL_API_SQLSETSTMTATTR,    SQL_API_SQLSPECIALCOLUMNS,   SQL_API_SQLSTATISTICS,
            SQL_API_SQLTABLEPRIVILEGES, SQL_API_SQLTABLES};
}

TEST(ODBCFunctionsHelperTest, ExportTableNamesNinetyFunctions)
{
    size_t count = 0;
    const ODBCFunctionsHelper::ExportedFunction* functions = ODBCFunctionsHelper::GetExportedFunctions(count);
    std::set<SQLUSMALLINT> ids;
    std::set<std::string> names;
    for (size_t i = 0; i < count; ++i)
    {
        ids.insert(functions[i].m_id);
        names.insert(functions[i].m_name);
        // A pair has one id but two names, so SQLGetDiagRec also puts SQLGetDiagRecW into the set.
        if (functions[i].m_hasWideForm)
        {
            names.insert(std::string(functions[i].m_name) + "W");
        }
    }
    EXPECT_EQ(ExportedIds(), ids);
    // 28 + 2 * 31 = 90 distinct names; one wrong m_hasWideForm flag shifts the total.
    EXPECT_EQ(90u, names.size());
    EXPECT_EQ(1u, names.count("SQLGetDiagRecW"));
    EXPECT_EQ(0u, names.count("SQLFreeStmtW"));
}

TEST(ODBCFunctionsHelperTest, OdbcThreeBitmapIsTheExportList)
{
    // All bits start set, so a bit that the helper does not clear reads as an exported function.
    std::vector<SQLUSMALLINT> bitmap(SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, 0xFFFF);
    ODBCFunctionsHelper::GetFunctionsODBC3(bitmap.data());
    const std::set<SQLUSMALLINT> exported = ExportedIds();
    // A word holds the bits of 16 ids: 1022 is bit 14 of word 63, since 63 * 16 + 14 = 1022. Ids
    // that name no function are covered as well.
    for (SQLUSMALLINT id = 0; id < SQL_API_ODBC3_ALL_FUNCTIONS_SIZE * 16; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(exported.count(id) ? SQL_TRUE : SQL_FALSE, SQL_FUNC_EXISTS(bitmap.data(), id));
    }
    struct Case
    {
        const char* m_name;
        SQLUSMALLINT m_id;
        SQLUSMALLINT m_expected;
    };
    // The literal ids 6 and 1022 pin two entries by number. SQLDataSources and SQLDrivers are
    // implemented by the driver manager itself, so the driver does not claim them.
    const Case cases[] = {
        {"SQLAllocHandle", SQL_API_SQLALLOCHANDLE, SQL_TRUE}, {"SQLColAttribute", 6, SQL_TRUE},
        {"SQLSetPos", SQL_API_SQLSETPOS, SQL_TRUE},           {"SQLCancelHandle", 1022, SQL_TRUE},
        {"SQLDataSources", SQL_API_SQLDATASOURCES, SQL_FALSE}, {"SQLDrivers", SQL_API_SQLDRIVERS, SQL_FALSE},
        {"SQLError", SQL_API_SQLERROR, SQL_FALSE},            {"SQLBulkOperations", SQL_API_SQLBULKOPERATIONS, SQL_FALSE},
        {"SQLAllocEnv", SQL_API_SQLALLOCENV, SQL_FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_expected, SQL_FUNC_EXISTS(bitmap.data(), c.m_id));
    }
    // Words past the last id are zeroed whatever they held.
    for (int word = 64; word < SQL_API_ODBC3_ALL_FUNCTIONS_SIZE; ++word)
    {
        // Word 64 starts at id 1024, beyond the highest exported id, 1022.
        EXPECT_EQ(0, bitmap[word]);
    }
}

TEST(ODBCFunctionsHelperTest, OdbcTwoArrayIsTheExportListBelowOneHundred)
{
    // The extra element is a guard behind the array, and 7 is neither SQL_TRUE nor SQL_FALSE, so
    // an entry left unwritten fails too.
    std::vector<SQLUSMALLINT> array(ODBCFunctionsHelper::ODBC2_ALL_FUNCTIONS_SIZE + 1, 7);
    ODBCFunctionsHelper::GetFunctionsODBC2(array.data());
    const std::set<SQLUSMALLINT> exported = ExportedIds();
    for (SQLUSMALLINT id = 0; id < ODBCFunctionsHelper::ODBC2_ALL_FUNCTIONS_SIZE; ++id)
    {
        SCOPED_TRACE(id);
        // An id has a whole word to itself here, so ids from 100 up, such as SQLAllocHandle at
        // 1001, have no place in this form.
        EXPECT_EQ(exported.count(id) ? SQL_TRUE : SQL_FALSE, array[id]);
    }
    EXPECT_EQ(SQL_TRUE, array[SQL_API_SQLSETPOS]);
    EXPECT_EQ(SQL_FALSE, array[SQL_API_SQLERROR]);
    EXPECT_EQ(SQL_FALSE, array[SQL_API_SQLDRIVERS]);
    // Nothing written past the 100 words.
    EXPECT_EQ(7, array[ODBCFunctionsHelper::ODBC2_ALL_FUNCTIONS_SIZE]);
}

TEST(ODBCFunctionsHelperTest, SingleFunctionForEveryVersion)
{
    struct Case
    {
        SQLUSMALLINT m_id;
        SQLUSMALLINT m_expected;
    };
    // Ids outside the export list, 0 and 1550 among them, give SQL_FALSE rather than an error.
    const Case cases[] = {
        {SQL_API_SQLERROR, SQL_FALSE},       {SQL_API_SQLCOLATTRIBUTE, SQL_TRUE}, {SQL_API_SQLCANCELHANDLE, SQL_TRUE},
        {1550, SQL_FALSE},                   {SQL_API_SQLSETPOS, SQL_TRUE},       {SQL_API_SQLDATASOURCES, SQL_FALSE},
        {SQL_API_SQLTRANSACT, SQL_FALSE},    {SQL_API_SQLGETFUNCTIONS, SQL_TRUE}, {0, SQL_FALSE},
        {SQL_API_SQLPARAMOPTIONS, SQL_FALSE},
    };
    // The answer does not depend on the version: SQLCancelHandle is reported to an ODBC 2
    // application as well.
    const SQLINTEGER versions[] = {SQL_OV_ODBC2, SQL_OV_ODBC3, SQL_OV_ODBC3_80};
    for (SQLINTEGER version : versions)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(version) + " / " + std::to_string(c.m_id));
            // 9 is neither answer, so a call that writes nothing fails the comparison.
            SQLUSMALLINT supported = 9;
            ODBCFunctionsHelper::FunctionIsSupported(c.m_id, &supported, version);
            EXPECT_EQ(c.m_expected, supported);
        }
    }
}

} // namespace
