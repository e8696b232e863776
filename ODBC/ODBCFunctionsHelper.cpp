/*
 * Answers which ODBC functions the library offers, with one static table as the source for every
 * form of the answer: a packed bitmap, an array with one element per id, a yes or no for a single
 * id, and the table itself. Because they all read the same rows, adding or removing an export
 * means changing the table alone, and the answers cannot disagree. Nothing here changes after
 * start-up, so no call depends on an earlier one.
 */
#include "ODBC/ODBCFunctionsHelper.h"

#include <sqlucode.h>

#include <algorithm>
#include <iterator>

namespace Varav
{
namespace ODBC
{

namespace
{

// Every function the library exports, in alphabetical order; ids from the driver manager's
// headers. Functions a driver manager answers itself (SQLDataSources, SQLDrivers) and the
// ODBC 2 names it maps onto these (SQLAllocEnv, SQLError, SQLTransact...) are not exported.
const ODBCFunctionsHelper::ExportedFunction EXPORTED_FUNCTIONS[] = {
    {SQL_API_SQLALLOCHANDLE, "SQLAllocHandle", false},
    {SQL_API_SQLBINDCOL, "SQLBindCol", false},
    {SQL_API_SQLBINDPARAMETER, "SQLBindParameter", false},
    {SQL_API_SQLBROWSECONNECT, "SQLBrowseConnect", true},
    {SQL_API_SQLCANCEL, "SQLCancel", false},
    {SQL_API_SQLCANCELHANDLE, "SQLCancelHandle", false},
    {SQL_API_SQLCLOSECURSOR, "SQLCloseCursor", false},
    {SQL_API_SQLCOLATTRIBUTE, "SQLColAttribute", true},
    {SQL_API_SQLCOLUMNPRIVILEGES, "SQLColumnPrivileges", true},
    {SQL_API_SQLCOLUMNS, "SQLColumns", true},
    {SQL_API_SQLCONNECT, "SQLConnect", true},
    {SQL_API_SQLCOPYDESC, "SQLCopyDesc", false},
    {SQL_API_SQLDESCRIBECOL, "SQLDescribeCol", true},
    {SQL_API_SQLDESCRIBEPARAM, "SQLDescribeParam", false},
    {SQL_API_SQLDISCONNECT, "SQLDisconnect", false},
    {SQL_API_SQLDRIVERCONNECT, "SQLDriverConnect", true},
    {SQL_API_SQLENDTRAN, "SQLEndTran", false},
    {SQL_API_SQLEXECDIRECT, "SQLExecDirect", true},
    {SQL_API_SQLEXECUTE, "SQLExecute", false},
    {SQL_API_SQLEXTENDEDFETCH, "SQLExtendedFetch", false},
    {SQL_API_SQLFETCH, "SQLFetch", false},
    {SQL_API_SQLFETCHSCROLL, "SQLFetchScroll", false},
    {SQL_API_SQLFOREIGNKEYS, "SQLForeignKeys", true},
    {SQL_API_SQLFREEHANDLE, "SQLFreeHandle", false},
    {SQL_API_SQLFREESTMT, "SQLFreeStmt", false},
    {SQL_API_SQLGETCONNECTATTR, "SQLGetConnectAttr", true},
    {SQL_API_SQLGETCURSORNAME, "SQLGetCursorName", true},
    {SQL_API_SQLGETDATA, "SQLGetData", false},
    {SQL_API_SQLGETDESCFIELD, "SQLGetDescField", true},
    {SQL_API_SQLGETDESCREC, "SQLGetDescRec", true},
    {SQL_API_SQLGETDIAGFIELD, "SQLGetDiagField", true},
    {SQL_API_SQLGETDIAGREC, "SQLGetDiagRec", true},
    {SQL_API_SQLGETENVATTR, "SQLGetEnvAttr", false},
    {SQL_API_SQLGETFUNCTIONS, "SQLGetFunctions", false},
    {SQL_API_SQLGETINFO, "SQLGetInfo", true},
    {SQL_API_SQLGETSTMTATTR, "SQLGetStmtAttr", true},
    {SQL_API_SQLGETTYPEINFO, "SQLGetTypeInfo", true},
    {SQL_API_SQLMORERESULTS, "SQLMoreResults", false},
    {SQL_API_SQLNATIVESQL, "SQLNativeSql", true},
    {SQL_API_SQLNUMPARAMS, "SQLNumParams", false},
    {SQL_API_SQLNUMRESULTCOLS, "SQLNumResultCols", false},
    {SQL_API_SQLPARAMDATA, "SQLParamData", false},
    {SQL_API_SQLPREPARE, "SQLPrepare", true},
    {SQL_API_SQLPRIMARYKEYS, "SQLPrimaryKeys", true},
    {SQL_API_SQLPROCEDURECOLUMNS, "SQLProcedureColumns", true},
    {SQL_API_SQLPROCEDURES, "SQLProcedures", true},
    {SQL_API_SQLPUTDATA, "SQLPutData", false},
    {SQL_API_SQLROWCOUNT, "SQLRowCount", false},
    {SQL_API_SQLSETCONNECTATTR, "SQLSetConnectAttr", true},
    {SQL_API_SQLSETCURSORNAME, "SQLSetCursorName", true},
    {SQL_API_SQLSETDESCFIELD, "SQLSetDescField", true},
    {SQL_API_SQLSETDESCREC, "SQLSetDescRec", false},
    {SQL_API_SQLSETENVATTR, "SQLSetEnvAttr", false},
    {SQL_API_SQLSETPOS, "SQLSetPos", false},
    {SQL_API_SQLSETSTMTATTR, "SQLSetStmtAttr", true},
    {SQL_API_SQLSPECIALCOLUMNS, "SQLSpecialColumns", true},
    {SQL_API_SQLSTATISTICS, "SQLStatistics", true},
    {SQL_API_SQLTABLEPRIVILEGES, "SQLTablePrivileges", true},
    {SQL_API_SQLTABLES, "SQLTables", true},
};

// A linear search, so the lookup does not depend on the order of the rows; the alphabetical order
// is not an order by id.
bool IsExported(SQLUSMALLINT in_functionId)
{
    return std::any_of(std::begin(EXPORTED_FUNCTIONS), std::end(EXPORTED_FUNCTIONS),
                       [in_functionId](const ODBCFunctionsHelper::ExportedFunction& in_function)
                       { return in_function.m_id == in_functionId; });
}

} // namespace

// Fills the ODBC 3 form, in which each function is one bit: the id divided by 16 picks the word
// and the remainder picks the bit. The caller must supply SQL_API_ODBC3_ALL_FUNCTIONS_SIZE words,
// all of which are overwritten.
void ODBCFunctionsHelper::GetFunctionsODBC3(SQLUSMALLINT* out_bitmap)
{
    // The loop below only sets bits, so anything left in the caller's array would otherwise read
    // as a supported function.
    std::fill(out_bitmap, out_bitmap + SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, SQLUSMALLINT(0));
    for (const ExportedFunction& function : EXPORTED_FUNCTIONS)
    {
        // SQLGetData has id 43, which gives word 2 and bit 11 (2 * 16 + 11). The OR keeps the bits
        // of other functions in the same word, and the cast narrows the promoted value back to 16
        // bits.
        out_bitmap[function.m_id >> 4] =
            static_cast<SQLUSMALLINT>(out_bitmap[function.m_id >> 4] | (1u << (function.m_id & 0x000F)));
    }
}

// Fills the older form, where the id is itself the index and each element holds SQL_TRUE or
// SQL_FALSE. The caller must supply ODBC2_ALL_FUNCTIONS_SIZE elements.
void ODBCFunctionsHelper::GetFunctionsODBC2(SQLUSMALLINT* out_array)
{
    std::fill(out_array, out_array + ODBC2_ALL_FUNCTIONS_SIZE, SQLUSMALLINT(SQL_FALSE));
    for (const ExportedFunction& function : EXPORTED_FUNCTIONS)
    {
        // Ids beyond this array, which the ODBC 3 bitmap can still express, have no element here.
        // Without the test they would be written past the caller's memory.
        if (function.m_id < ODBC2_ALL_FUNCTIONS_SIZE)
        {
            out_array[function.m_id] = SQL_TRUE;
        }
    }
}

// The answer is the same for each ODBC version, hence the unnamed parameter. The special ids that
// ask for all functions at once are not rows of the table and would get SQL_FALSE, so a caller has
// to send those to the two methods above.
void ODBCFunctionsHelper::FunctionIsSupported(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported,
                                              SQLINTEGER /* in_odbcVersion */)
{
    *out_supported = IsExported(in_functionId) ? SQL_TRUE : SQL_FALSE;
}

// Hands out the static table without copying it. The pointer stays valid while the library is
// loaded and must not be freed; out_count is the number of rows, as there is no end marker.
const ODBCFunctionsHelper::ExportedFunction* ODBCFunctionsHelper::GetExportedFunctions(size_t& out_count)
{
    out_count = std::size(EXPORTED_FUNCTIONS);
    return EXPORTED_FUNCTIONS;
}

} // namespace ODBC
} // namespace Varav
