// The ODBC functions the driver library exports, as one list: functions with one form, and
// functions with an ANSI and a wide ("W") form. Each row names the function and its id in the
// driver manager's headers.
#ifndef VARAV_TESTS_DIRECTLOAD_ODBCEXPORTS_H
#define VARAV_TESTS_DIRECTLOAD_ODBCEXPORTS_H

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

// Two list macros drive everything here: whoever expands one passes a row macro as X and gets one
// expansion per function. The lists are expanded first into kExportRows, a constant table of names
// and ids, and then into the members of OdbcFunctions, whose types come from the declarations in
// the ODBC headers. As both come from the same lists, a new row extends the table and the struct
// together. The row and member macros are undefined straight after use, while the two lists stay
// available to includers.
#define VARAV_ODBC_SINGLE_EXPORTS(X)                   \
    X(SQLAllocHandle, SQL_API_SQLALLOCHANDLE)           \
    X(SQLFreeHandle, SQL_API_SQLFREEHANDLE)             \
    X(SQLFreeStmt, SQL_API_SQLFREESTMT)                 \
    X(SQLSetEnvAttr, SQL_API_SQLSETENVATTR)             \
    X(SQLGetEnvAttr, SQL_API_SQLGETENVATTR)             \
    X(SQLEndTran, SQL_API_SQLENDTRAN)                   \
    X(SQLCancel, SQL_API_SQLCANCEL)                     \
    X(SQLCancelHandle, SQL_API_SQLCANCELHANDLE)         \
    X(SQLCloseCursor, SQL_API_SQLCLOSECURSOR)           \
    X(SQLGetFunctions, SQL_API_SQLGETFUNCTIONS)         \
    X(SQLRowCount, SQL_API_SQLROWCOUNT)                 \
    X(SQLExtendedFetch, SQL_API_SQLEXTENDEDFETCH)       \
    X(SQLBindParameter, SQL_API_SQLBINDPARAMETER)       \
    X(SQLBindCol, SQL_API_SQLBINDCOL)                   \
    X(SQLSetDescRec, SQL_API_SQLSETDESCREC)             \
    X(SQLCopyDesc, SQL_API_SQLCOPYDESC)                 \
    X(SQLDisconnect, SQL_API_SQLDISCONNECT)             \
    X(SQLExecute, SQL_API_SQLEXECUTE)                   \
    X(SQLNumParams, SQL_API_SQLNUMPARAMS)               \
    X(SQLDescribeParam, SQL_API_SQLDESCRIBEPARAM)       \
    X(SQLParamData, SQL_API_SQLPARAMDATA)               \
    X(SQLPutData, SQL_API_SQLPUTDATA)                   \
    X(SQLNumResultCols, SQL_API_SQLNUMRESULTCOLS)       \
    X(SQLFetch, SQL_API_SQLFETCH)                       \
    X(SQLFetchScroll, SQL_API_SQLFETCHSCROLL)           \
    X(SQLGetData, SQL_API_SQLGETDATA)                   \
    X(SQLSetPos, SQL_API_SQLSETPOS)                     \
    X(SQLMoreResults, SQL_API_SQLMORERESULTS)

// A row here stands for two entry points, the name as written and the name with W pasted on. Both
// must be declared by the included headers, or the decltype of the missing one fails to compile; a
// function without a wide form belongs in the single list.
#define VARAV_ODBC_PAIR_EXPORTS(X)                           \
    X(SQLGetDiagRec, SQL_API_SQLGETDIAGREC)                   \
    X(SQLGetDiagField, SQL_API_SQLGETDIAGFIELD)               \
    X(SQLGetInfo, SQL_API_SQLGETINFO)                         \
    X(SQLGetConnectAttr, SQL_API_SQLGETCONNECTATTR)           \
    X(SQLNativeSql, SQL_API_SQLNATIVESQL)                     \
    X(SQLSetStmtAttr, SQL_API_SQLSETSTMTATTR)                 \
    X(SQLGetStmtAttr, SQL_API_SQLGETSTMTATTR)                 \
    X(SQLSetCursorName, SQL_API_SQLSETCURSORNAME)             \
    X(SQLGetCursorName, SQL_API_SQLGETCURSORNAME)             \
    X(SQLSetDescField, SQL_API_SQLSETDESCFIELD)               \
    X(SQLGetDescRec, SQL_API_SQLGETDESCREC)                   \
    X(SQLGetDescField, SQL_API_SQLGETDESCFIELD)               \
    X(SQLConnect, SQL_API_SQLCONNECT)                         \
    X(SQLDriverConnect, SQL_API_SQLDRIVERCONNECT)             \
    X(SQLBrowseConnect, SQL_API_SQLBROWSECONNECT)             \
    X(SQLSetConnectAttr, SQL_API_SQLSETCONNECTATTR)           \
    X(SQLPrepare, SQL_API_SQLPREPARE)                         \
    X(SQLExecDirect, SQL_API_SQLEXECDIRECT)                   \
    X(SQLDescribeCol, SQL_API_SQLDESCRIBECOL)                 \
    X(SQLColAttribute, SQL_API_SQLCOLATTRIBUTE)               \
    X(SQLGetTypeInfo, SQL_API_SQLGETTYPEINFO)                 \
    X(SQLTables, SQL_API_SQLTABLES)                           \
    X(SQLColumns, SQL_API_SQLCOLUMNS)                         \
    X(SQLColumnPrivileges, SQL_API_SQLCOLUMNPRIVILEGES)       \
    X(SQLTablePrivileges, SQL_API_SQLTABLEPRIVILEGES)         \
    X(SQLStatistics, SQL_API_SQLSTATISTICS)                   \
    X(SQLSpecialColumns, SQL_API_SQLSPECIALCOLUMNS)           \
    X(SQLPrimaryKeys, SQL_API_SQLPRIMARYKEYS)                 \
    X(SQLForeignKeys, SQL_API_SQLFOREIGNKEYS)                 \
    X(SQLProcedures, SQL_API_SQLPROCEDURES)                   \
    X(SQLProcedureColumns, SQL_API_SQLPROCEDURECOLUMNS)

namespace VaravDirectLoad
{

// One entry per list row, not per exported symbol: a pair row gives one entry, so a reader that
// needs the wide name has to append the W itself.
struct ExportRow
{
    // Points to the string literal made by #name, so it lives as long as the program and has no
    // owner.
    const char* name;
    SQLUSMALLINT id;
    // True for the rows of the pair list; the one id then covers both forms.
    bool hasWideForm;
};

// X(SQLFetch, SQL_API_SQLFETCH) becomes {"SQLFetch", SQL_API_SQLFETCH, false}. The comma at the
// end separates the rows, since the lists put none between them.
#define VARAV_SINGLE_ROW(name, id) {#name, id, false},
#define VARAV_PAIR_ROW(name, id) {#name, id, true},
// Single rows come first, then pair rows; the array size follows from the lists, so no count needs
// upkeep.
constexpr ExportRow kExportRows[] = {VARAV_ODBC_SINGLE_EXPORTS(VARAV_SINGLE_ROW)
                                         VARAV_ODBC_PAIR_EXPORTS(VARAV_PAIR_ROW)};
#undef VARAV_SINGLE_ROW
#undef VARAV_PAIR_ROW

// The entry points of one loaded library, resolved by name.
struct OdbcFunctions
{
// decltype takes the function pointer type from the header's prototype without referring to the
// symbol at link time. The leading :: finds the global function rather than the member of the same
// name being declared.
#define VARAV_SINGLE_MEMBER(name, id) decltype(&::name) name = nullptr;
#define VARAV_PAIR_MEMBER(name, id)     \
    decltype(&::name) name = nullptr;   \
    decltype(&::name##W) name##W = nullptr;
    // A member is null until a resolved address is stored in it; a call before that goes through a
    // null pointer.
    VARAV_ODBC_SINGLE_EXPORTS(VARAV_SINGLE_MEMBER)
    VARAV_ODBC_PAIR_EXPORTS(VARAV_PAIR_MEMBER)
#undef VARAV_SINGLE_MEMBER
#undef VARAV_PAIR_MEMBER
};

} // namespace VaravDirectLoad

#endif
