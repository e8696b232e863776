/* An application of iODBC (loaded with dlopen: its development files conflict with unixODBC's)
 * against the Vidovev driver and the dialect server: connects with a connection string,
 * prepares a query with a parameter, runs it, describes and fetches its rows, and
 * disconnects. Prints what went wrong and exits non-zero on a failure.
 *
 * usage: IodbcClient <driver library> <port> */
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Runs one parameterised query from connection to clean-up through ODBC entry points looked up by
   name at run time, so these pointer types stand in for the prototypes a linked driver manager
   would give. The entry points are resolved first into one shared table, and every ODBC call
   afterwards goes through it. A failed check is printed and counted and the run goes on, so one
   run can report several faults; only a failed set-up or connection ends it early. The count
   decides the exit status: 0 for none, 1 for a failed check or connection, 2 when the arguments,
   the library or a symbol are wrong. */
typedef SQLRETURN (*AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN (*FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN (*SetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*DriverConnectFn)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                     SQLSMALLINT*, SQLUSMALLINT);
typedef SQLRETURN (*DisconnectFn)(SQLHDBC);
typedef SQLRETURN (*GetDiagRecFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                                  SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*PrepareFn)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
typedef SQLRETURN (*BindParameterFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                     SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*StatementFn)(SQLHSTMT);
typedef SQLRETURN (*NumResultColsFn)(SQLHSTMT, SQLSMALLINT*);
typedef SQLRETURN (*DescribeColFn)(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
                                   SQLULEN*, SQLSMALLINT*, SQLSMALLINT*);
typedef SQLRETURN (*GetDataFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);

/* Filled once at the start of main, before the first ODBC call. Symbol exits on a missing name, so
   no member is null after that. */
static struct
{
    AllocHandleFn AllocHandle;
    FreeHandleFn FreeHandle;
    SetEnvAttrFn SetEnvAttr;
    DriverConnectFn DriverConnect;
    DisconnectFn Disconnect;
    GetDiagRecFn GetDiagRec;
    PrepareFn Prepare;
    BindParameterFn BindParameter;
    StatementFn Execute;
    StatementFn Fetch;
    NumResultColsFn NumResultCols;
    DescribeColFn DescribeCol;
    GetDataFn GetData;
} dm;

/* Raised by Fail and by the comparisons in main that have no ODBC diagnostic to print; main turns
   it into the exit status. */
static int failures = 0;

static void* Symbol(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (NULL == symbol)
    {
        fprintf(stderr, "iODBC has no %s\n", name);
        exit(2);
    }
    return symbol;
}

/* Counts the failure before asking for the diagnostic, so it counts even when there is none to
   read. Only record 1 is printed. A null handle, as when the environment itself could not be
   allocated, leaves just the label. */
static void Fail(const char* what, SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[6] = {0};
    SQLCHAR message[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    ++failures;
    if ((NULL != handle) &&
        SQL_SUCCEEDED(dm.GetDiagRec(type, handle, 1, state, &native, message, sizeof(message), &length)))
    {
        fprintf(stderr, "FAILED: %s: %s %s\n", what, (char*)state, (char*)message);
    }
    else
    {
        fprintf(stderr, "FAILED: %s\n", what);
    }
}

/* SQL_SUCCESS_WITH_INFO passes too. The handle is used only after the call has failed, and the
   code that follows still runs. */
#define CHECK(call, what, type, handle)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        if (!SQL_SUCCEEDED(call))                                                                            \
        {                                                                                                    \
            Fail(what, type, handle);                                                                        \
        }                                                                                                    \
    } while (0)

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: IodbcClient <driver library> <port>\n");
        return 2;
    }
    /* RTLD_NOW makes an unresolved symbol fail here, not at a later call; RTLD_GLOBAL offers the
       library's symbols to whatever is loaded after it. */
    void* library = dlopen("libiodbc.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (NULL == library)
    {
        fprintf(stderr, "cannot load libiodbc.so.2: %s\n", dlerror());
        return 2;
    }
    /* The casts hide any mismatch from the compiler, so each name must be paired by hand with the
       member and pointer type of its signature. */
    dm.AllocHandle = (AllocHandleFn)Symbol(library, "SQLAllocHandle");
    dm.FreeHandle = (FreeHandleFn)Symbol(library, "SQLFreeHandle");
    dm.SetEnvAttr = (SetEnvAttrFn)Symbol(library, "SQLSetEnvAttr");
    dm.DriverConnect = (DriverConnectFn)Symbol(library, "SQLDriverConnect");
    dm.Disconnect = (DisconnectFn)Symbol(library, "SQLDisconnect");
    dm.GetDiagRec = (GetDiagRecFn)Symbol(library, "SQLGetDiagRec");
    dm.Prepare = (PrepareFn)Symbol(library, "SQLPrepare");
    dm.BindParameter = (BindParameterFn)Symbol(library, "SQLBindParameter");
    dm.Execute = (StatementFn)Symbol(library, "SQLExecute");
    dm.Fetch = (StatementFn)Symbol(library, "SQLFetch");
    dm.NumResultCols = (NumResultColsFn)Symbol(library, "SQLNumResultCols");
    dm.DescribeCol = (DescribeColFn)Symbol(library, "SQLDescribeCol");
    dm.GetData = (GetDataFn)Symbol(library, "SQLGetData");

    SQLHENV env = NULL;
    SQLHDBC dbc = NULL;
    SQLHSTMT stmt = NULL;
    CHECK(dm.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env), "SQLAllocHandle(ENV)", 0, NULL);
    /* The version has to be set before a connection handle is allocated from the environment. It
       is an integer passed in the pointer argument itself, not the address of one. */
    CHECK(dm.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0), "SQLSetEnvAttr",
          SQL_HANDLE_ENV, env);
    /* A failed allocation leaves its diagnostic on the parent handle, so the environment is asked
       here and the connection for the statement below. */
    CHECK(dm.AllocHandle(SQL_HANDLE_DBC, env, &dbc), "SQLAllocHandle(DBC)", SQL_HANDLE_ENV, env);
    char text[2048];
    snprintf(text, sizeof(text), "DRIVER=%s;Host=127.0.0.1;Port=%s", argv[1], argv[2]);
    SQLCHAR out[2048];
    SQLSMALLINT outLength = 0;
    /* Nothing after this can work without a connection, so this failure returns at once. */
    if (!SQL_SUCCEEDED(dm.DriverConnect(dbc, NULL, (SQLCHAR*)text, SQL_NTS, out, sizeof(out), &outLength,
                                        SQL_DRIVER_NOPROMPT)))
    {
        Fail("SQLDriverConnect", SQL_HANDLE_DBC, dbc);
        return 1;
    }
    CHECK(dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "SQLAllocHandle(STMT)", SQL_HANDLE_DBC, dbc);
    CHECK(dm.Prepare(stmt, (SQLCHAR*)"SELECT ID, VARCHAR_V FROM TEXTS WHERE ID >= ? ORDER BY ID", SQL_NTS),
          "SQLPrepare", SQL_HANDLE_STMT, stmt);
    /* Bound by address and read when the statement executes, so it must stay alive and keep its
       value until then. With 2 the first row expected is ID 2. */
    SQLINTEGER from = 2;
    CHECK(dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &from, 0, NULL),
          "SQLBindParameter", SQL_HANDLE_STMT, stmt);
    CHECK(dm.Execute(stmt), "SQLExecute", SQL_HANDLE_STMT, stmt);
    SQLSMALLINT columns = 0;
    CHECK(dm.NumResultCols(stmt, &columns), "SQLNumResultCols", SQL_HANDLE_STMT, stmt);
    if (2 != columns)
    {
        fprintf(stderr, "FAILED: %d columns\n", (int)columns);
        ++failures;
    }
    SQLCHAR name[64] = {0};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    CHECK(dm.DescribeCol(stmt, 2, name, sizeof(name), &nameLength, &type, &size, &digits, &nullable),
          "SQLDescribeCol", SQL_HANDLE_STMT, stmt);
    if ((0 != strcmp("VARCHAR_V", (char*)name)) || (SQL_VARCHAR != type))
    {
        fprintf(stderr, "FAILED: column 2 is %s of type %d\n", (char*)name, (int)type);
        ++failures;
    }
    /* In the order of the query's ORDER BY. Rows 4 and 5 tell NULL from empty text: the first
       prints "(null)", the second nothing after the blank. */
    const char* const expected[] = {"2 Grüße aus Köln – ½ € ≠ ¥", "3 日本語のテキスト, Ελληνικά, русский, 😀",
                                    "4 (null)", "5 "};
    size_t rows = 0;
    SQLRETURN code;
    /* The code is kept past the loop, because the end of the rows and an error both stop it. */
    while (SQL_SUCCEEDED(code = dm.Fetch(stmt)))
    {
        SQLINTEGER id = 0;
        char value[256] = {0};
        SQLLEN indicator = 0;
        CHECK(dm.GetData(stmt, 1, SQL_C_SLONG, &id, 0, NULL), "SQLGetData(1)", SQL_HANDLE_STMT, stmt);
        CHECK(dm.GetData(stmt, 2, SQL_C_CHAR, value, sizeof(value), &indicator), "SQLGetData(2)",
              SQL_HANDLE_STMT, stmt);
        char row[300];
        /* The indicator, not the buffer, tells NULL. The longest row, 11 characters of number, a
           blank and 255 bytes of text, fits in 300. */
        snprintf(row, sizeof(row), "%d %s", (int)id, (SQL_NULL_DATA == indicator) ? "(null)" : value);
        /* The bound is tested first, so a fifth row is reported without reading past the array. */
        if ((rows >= 4) || (0 != strcmp(expected[rows], row)))
        {
            fprintf(stderr, "FAILED: row %zu is \"%s\"\n", rows + 1, row);
            ++failures;
        }
        ++rows;
    }
    if (SQL_NO_DATA != code)
    {
        Fail("SQLFetch", SQL_HANDLE_STMT, stmt);
    }
    /* Catches a result that ends early, which the comparison inside the loop cannot see. */
    if (4 != rows)
    {
        fprintf(stderr, "FAILED: %zu rows\n", rows);
        ++failures;
    }
    /* Handles go in the reverse order of their allocation, and the connection must be disconnected
       before its handle can be freed. */
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
    CHECK(dm.Disconnect(dbc), "SQLDisconnect", SQL_HANDLE_DBC, dbc);
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
    dm.FreeHandle(SQL_HANDLE_ENV, env);
    printf("iODBC: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
