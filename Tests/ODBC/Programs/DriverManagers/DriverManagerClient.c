/* An application that reaches the test build of the driver through a real driver manager:
 * unixODBC (linked, 2-byte SQLWCHAR) or, built with VARAV_DM_IODBC, iODBC (loaded with dlopen,
 * 4-byte wide characters). It registers the driver and a data source in ini files of its own,
 * connects with a forced failure and reads the error in ANSI and wide form, connects, reads
 * information values, wide text in pieces and rows bound as packed structures, and disconnects; on
 * a seeded connection it sets the current catalog, sends wide text at execution, reads numbers
 * as text in parts (or 22003 where their whole digits do not fit the buffer) and decimals into
 * SQL_NUMERIC_STRUCTs of the precision and scale its descriptors give. Prints what went wrong
 * and exits non-zero on a failure.
 * With "threads", it instead races, for the rounds given, a disconnect against workers that run
 * statements on the connection to the seeded store (the driver registered with Threading=0, so
 * that the manager passes the calls on as they come). With "cancel", it meets executions of the
 * seeded store's statements with SQLCancel from other threads, where the driver's step points
 * hold them, for the rounds given.
 *
 * usage: DriverManagerClient <driver library> <work folder>
 *            [threads <seed file> <rounds> | cancel <seed file> <rounds>] */
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>
#include <errno.h>
#include <locale.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#ifdef VARAV_DM_IODBC
/* iODBC's wide character is wchar_t, 4 bytes on Linux; its headers are not installed. */
typedef uint32_t DMWCHAR;
#define DM_NAME "iODBC"
#else
typedef SQLWCHAR DMWCHAR;
#define DM_NAME "unixODBC"
#endif

typedef SQLRETURN (*AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN (*FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN (*SetEnvAttrFn)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*ConnectFn)(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT);
typedef SQLRETURN (*ConnectWFn)(SQLHDBC, DMWCHAR*, SQLSMALLINT, DMWCHAR*, SQLSMALLINT, DMWCHAR*, SQLSMALLINT);
typedef SQLRETURN (*DisconnectFn)(SQLHDBC);
typedef SQLRETURN (*GetDiagRecFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                                  SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*GetDiagRecWFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, DMWCHAR*, SQLINTEGER*, DMWCHAR*,
                                   SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*GetInfoFn)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*DriverConnectFn)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                     SQLUSMALLINT);
typedef SQLRETURN (*DriverConnectWFn)(SQLHDBC, SQLHWND, DMWCHAR*, SQLSMALLINT, DMWCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                      SQLUSMALLINT);
typedef SQLRETURN (*BrowseConnectFn)(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*SetStmtAttrFn)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*GetStmtAttrFn)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN (*SetDescFieldFn)(SQLHDESC, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*GetDescFieldFn)(SQLHDESC, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN (*CopyDescFn)(SQLHDESC, SQLHDESC);
typedef SQLRETURN (*SetCursorNameWFn)(SQLHSTMT, DMWCHAR*, SQLSMALLINT);
typedef SQLRETURN (*GetCursorNameWFn)(SQLHSTMT, DMWCHAR*, SQLSMALLINT, SQLSMALLINT*);
typedef SQLRETURN (*FetchFn)(SQLHSTMT);
typedef SQLRETURN (*ExecDirectFn)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
typedef SQLRETURN (*ExecDirectWFn)(SQLHSTMT, DMWCHAR*, SQLINTEGER);
typedef SQLRETURN (*NumResultColsFn)(SQLHSTMT, SQLSMALLINT*);
typedef SQLRETURN (*DescribeColWFn)(SQLHSTMT, SQLUSMALLINT, DMWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*,
                                    SQLULEN*, SQLSMALLINT*, SQLSMALLINT*);
typedef SQLRETURN (*BindColFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*GetDataFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*RowCountFn)(SQLHSTMT, SQLLEN*);
typedef SQLRETURN (*PrepareFn)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
typedef SQLRETURN (*FreeStmtFn)(SQLHSTMT, SQLUSMALLINT);
typedef SQLRETURN (*SetConnectAttrFn)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*GetConnectAttrFn)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER, SQLINTEGER*);
typedef SQLRETURN (*BindParameterFn)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                     SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
typedef SQLRETURN (*ParamDataFn)(SQLHSTMT, SQLPOINTER*);
typedef SQLRETURN (*PutDataFn)(SQLHSTMT, SQLPOINTER, SQLLEN);

static struct
{
    AllocHandleFn AllocHandle;
    FreeHandleFn FreeHandle;
    SetEnvAttrFn SetEnvAttr;
    ConnectFn Connect;
    ConnectWFn ConnectW;
    DisconnectFn Disconnect;
    GetDiagRecFn GetDiagRec;
    GetDiagRecWFn GetDiagRecW;
    GetInfoFn GetInfo;
    GetInfoFn GetInfoW;
    DriverConnectFn DriverConnect;
    DriverConnectWFn DriverConnectW;
    BrowseConnectFn BrowseConnect;
    SetStmtAttrFn SetStmtAttr;
    GetStmtAttrFn GetStmtAttr;
    SetDescFieldFn SetDescField;
    GetDescFieldFn GetDescField;
    CopyDescFn CopyDesc;
    SetCursorNameWFn SetCursorNameW;
    GetCursorNameWFn GetCursorNameW;
    FetchFn Fetch;
    FetchFn CloseCursor;
    ExecDirectFn ExecDirect;
    ExecDirectWFn ExecDirectW;
    ExecDirectWFn PrepareW;
    FetchFn Execute;
    FetchFn Cancel;
    NumResultColsFn NumResultCols;
    DescribeColWFn DescribeColW;
    BindColFn BindCol;
    GetDataFn GetData;
    RowCountFn RowCount;
    PrepareFn Prepare;
    FreeStmtFn FreeStmt;
    SetConnectAttrFn SetConnectAttr;
    SetConnectAttrFn SetConnectAttrW;
    GetConnectAttrFn GetConnectAttr;
    BindParameterFn BindParameter;
    ParamDataFn ParamData;
    PutDataFn PutData;
} dm;

static int failures = 0;

static void Fail(const char* what, const char* detail)
{
    fprintf(stderr, "%s: FAILED: %s%s%s\n", DM_NAME, what, detail ? ": " : "", detail ? detail : "");
    ++failures;
}

static void* Resolve(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (!symbol)
    {
        fprintf(stderr, "%s: %s not found\n", DM_NAME, name);
        exit(2);
    }
    return symbol;
}

static void LoadManager(void)
{
#ifdef VARAV_DM_IODBC
    void* library = dlopen("libiodbc.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
    {
        fprintf(stderr, "%s: %s\n", DM_NAME, dlerror());
        exit(2);
    }
    dm.AllocHandle = (AllocHandleFn)Resolve(library, "SQLAllocHandle");
    dm.FreeHandle = (FreeHandleFn)Resolve(library, "SQLFreeHandle");
    dm.SetEnvAttr = (SetEnvAttrFn)Resolve(library, "SQLSetEnvAttr");
    dm.Connect = (ConnectFn)Resolve(library, "SQLConnect");
    dm.ConnectW = (ConnectWFn)Resolve(library, "SQLConnectW");
    dm.Disconnect = (DisconnectFn)Resolve(library, "SQLDisconnect");
    dm.GetDiagRec = (GetDiagRecFn)Resolve(library, "SQLGetDiagRec");
    dm.GetDiagRecW = (GetDiagRecWFn)Resolve(library, "SQLGetDiagRecW");
    dm.GetInfo = (GetInfoFn)Resolve(library, "SQLGetInfo");
    dm.GetInfoW = (GetInfoFn)Resolve(library, "SQLGetInfoW");
    dm.DriverConnect = (DriverConnectFn)Resolve(library, "SQLDriverConnect");
    dm.DriverConnectW = (DriverConnectWFn)Resolve(library, "SQLDriverConnectW");
    dm.BrowseConnect = (BrowseConnectFn)Resolve(library, "SQLBrowseConnect");
    dm.SetStmtAttr = (SetStmtAttrFn)Resolve(library, "SQLSetStmtAttr");
    dm.GetStmtAttr = (GetStmtAttrFn)Resolve(library, "SQLGetStmtAttr");
    dm.SetDescField = (SetDescFieldFn)Resolve(library, "SQLSetDescField");
    dm.GetDescField = (GetDescFieldFn)Resolve(library, "SQLGetDescField");
    dm.CopyDesc = (CopyDescFn)Resolve(library, "SQLCopyDesc");
    dm.SetCursorNameW = (SetCursorNameWFn)Resolve(library, "SQLSetCursorNameW");
    dm.GetCursorNameW = (GetCursorNameWFn)Resolve(library, "SQLGetCursorNameW");
    dm.Fetch = (FetchFn)Resolve(library, "SQLFetch");
    dm.CloseCursor = (FetchFn)Resolve(library, "SQLCloseCursor");
    dm.ExecDirect = (ExecDirectFn)Resolve(library, "SQLExecDirect");
    dm.ExecDirectW = (ExecDirectWFn)Resolve(library, "SQLExecDirectW");
    dm.PrepareW = (ExecDirectWFn)Resolve(library, "SQLPrepareW");
    dm.Execute = (FetchFn)Resolve(library, "SQLExecute");
    dm.Cancel = (FetchFn)Resolve(library, "SQLCancel");
    dm.NumResultCols = (NumResultColsFn)Resolve(library, "SQLNumResultCols");
    dm.DescribeColW = (DescribeColWFn)Resolve(library, "SQLDescribeColW");
    dm.BindCol = (BindColFn)Resolve(library, "SQLBindCol");
    dm.GetData = (GetDataFn)Resolve(library, "SQLGetData");
    dm.RowCount = (RowCountFn)Resolve(library, "SQLRowCount");
    dm.Prepare = (PrepareFn)Resolve(library, "SQLPrepare");
    dm.FreeStmt = (FreeStmtFn)Resolve(library, "SQLFreeStmt");
    dm.SetConnectAttr = (SetConnectAttrFn)Resolve(library, "SQLSetConnectAttr");
    dm.SetConnectAttrW = (SetConnectAttrFn)Resolve(library, "SQLSetConnectAttrW");
    dm.GetConnectAttr = (GetConnectAttrFn)Resolve(library, "SQLGetConnectAttr");
    dm.BindParameter = (BindParameterFn)Resolve(library, "SQLBindParameter");
    dm.ParamData = (ParamDataFn)Resolve(library, "SQLParamData");
    dm.PutData = (PutDataFn)Resolve(library, "SQLPutData");
#else
    (void)Resolve;
    dm.AllocHandle = SQLAllocHandle;
    dm.FreeHandle = SQLFreeHandle;
    dm.SetEnvAttr = SQLSetEnvAttr;
    dm.Connect = SQLConnect;
    dm.ConnectW = SQLConnectW;
    dm.Disconnect = SQLDisconnect;
    dm.GetDiagRec = SQLGetDiagRec;
    dm.GetDiagRecW = SQLGetDiagRecW;
    dm.GetInfo = SQLGetInfo;
    dm.GetInfoW = (GetInfoFn)SQLGetInfoW;
    dm.DriverConnect = SQLDriverConnect;
    dm.DriverConnectW = SQLDriverConnectW;
    dm.BrowseConnect = SQLBrowseConnect;
    dm.SetStmtAttr = SQLSetStmtAttr;
    dm.GetStmtAttr = SQLGetStmtAttr;
    dm.SetDescField = SQLSetDescField;
    dm.GetDescField = SQLGetDescField;
    dm.CopyDesc = SQLCopyDesc;
    dm.SetCursorNameW = SQLSetCursorNameW;
    dm.GetCursorNameW = SQLGetCursorNameW;
    dm.Fetch = SQLFetch;
    dm.CloseCursor = SQLCloseCursor;
    dm.ExecDirect = SQLExecDirect;
    dm.ExecDirectW = SQLExecDirectW;
    dm.PrepareW = SQLPrepareW;
    dm.Execute = SQLExecute;
    dm.Cancel = SQLCancel;
    dm.NumResultCols = SQLNumResultCols;
    dm.DescribeColW = SQLDescribeColW;
    dm.BindCol = SQLBindCol;
    dm.GetData = SQLGetData;
    dm.RowCount = SQLRowCount;
    dm.Prepare = SQLPrepare;
    dm.FreeStmt = SQLFreeStmt;
    dm.SetConnectAttr = SQLSetConnectAttr;
    dm.SetConnectAttrW = SQLSetConnectAttrW;
    dm.GetConnectAttr = SQLGetConnectAttr;
    dm.BindParameter = SQLBindParameter;
    dm.ParamData = SQLParamData;
    dm.PutData = SQLPutData;
#endif
}

/* Wide text (2-byte UTF-16 or 4-byte UTF-32 units) as UTF-8. */
static void WideToUtf8(const DMWCHAR* in, char* out, size_t size)
{
    size_t n = 0;
    for (; *in && n + 5 < size; ++in)
    {
        uint32_t c = *in;
        if (sizeof(DMWCHAR) == 2 && c >= 0xD800 && c < 0xDC00 && in[1])
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[1] - 0xDC00);
            ++in;
        }
        if (c < 0x80)
            out[n++] = (char)c;
        else if (c < 0x800)
        {
            out[n++] = (char)(0xC0 | (c >> 6));
            out[n++] = (char)(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out[n++] = (char)(0xE0 | (c >> 12));
            out[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
            out[n++] = (char)(0x80 | (c & 0x3F));
        }
        else
        {
            out[n++] = (char)(0xF0 | (c >> 18));
            out[n++] = (char)(0x80 | ((c >> 12) & 0x3F));
            out[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
            out[n++] = (char)(0x80 | (c & 0x3F));
        }
    }
    out[n] = 0;
}

static void WriteFile(const char* folder, const char* name, const char* text)
{
    char path[4096];
    snprintf(path, sizeof(path), "%s/%s", folder, name);
    FILE* file = fopen(path, "w");
    if (!file)
    {
        perror(path);
        exit(2);
    }
    fputs(text, file);
    fclose(file);
}

/* Threading=0 lets the manager pass calls from several threads on one connection on at once. */
static void Register(const char* driver, const char* folder, int threading)
{
    char text[8192];
    char path[4096];
    mkdir(folder, 0700);
    snprintf(text, sizeof(text), "[VaravTestDriver]\nDriver=%s\n%s", driver, threading ? "Threading=0\n" : "");
    WriteFile(folder, "odbcinst.ini", text);
    WriteFile(folder, "odbc.ini", "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n");
    snprintf(text, sizeof(text), "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=%s\n", folder);
    WriteFile(folder, "varav.ini", text);
    setenv("ODBCSYSINI", folder, 1);
#ifdef VARAV_DM_IODBC
    snprintf(path, sizeof(path), "%s/odbcinst.ini", folder);
    setenv("ODBCINSTINI", path, 1);
    setenv("SYSODBCINSTINI", path, 1);
#else
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
#endif
    snprintf(path, sizeof(path), "%s/odbc.ini", folder);
    setenv("ODBCINI", path, 1);
#ifdef VARAV_DM_IODBC
    setenv("SYSODBCINI", path, 1);
#endif
    snprintf(path, sizeof(path), "%s/varav.ini", folder);
    setenv("KOLVOINI", path, 1);
}

/* ASCII text as wide text. */
static DMWCHAR* Wide(const char* in, DMWCHAR* out)
{
    size_t i = 0;
    for (; in[i]; ++i)
        out[i] = (DMWCHAR)(unsigned char)in[i];
    out[i] = 0;
    return out;
}

static SQLRETURN ConnectW(SQLHDBC dbc, const char* password)
{
    DMWCHAR dsn[32], user[32], secret[64];
    return dm.ConnectW(dbc, Wide("VaravTest", dsn), SQL_NTS, Wide("tester", user), SQL_NTS,
                       Wide(password, secret), SQL_NTS);
}

static SQLRETURN Connect(SQLHDBC dbc, const char* password)
{
    return dm.Connect(dbc, (SQLCHAR*)"VaravTest", SQL_NTS, (SQLCHAR*)"tester", SQL_NTS, (SQLCHAR*)password,
                      SQL_NTS);
}

/* Reads record 1 of a handle in both forms: the same state, native code and text, and the text
 * ends with in_expected (a manager may put its own prefix before the driver's text). */
static void CheckRecord(SQLSMALLINT type, SQLHANDLE handle, const char* expectedState,
                        SQLINTEGER expectedNative, const char* expected)
{
    SQLCHAR state[6] = {0};
    SQLCHAR text[512] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    DMWCHAR wideState[6] = {0};
    DMWCHAR wideText[512] = {0};
    SQLINTEGER wideNative = 0;
    SQLSMALLINT wideLength = 0;
    char converted[1024];
    size_t size;

    if (dm.GetDiagRec(type, handle, 1, state, &native, text, sizeof(text), &length) != SQL_SUCCESS)
        Fail("SQLGetDiagRec", "no record");
    if (dm.GetDiagRecW(type, handle, 1, wideState, &wideNative, wideText, 512, &wideLength) !=
        SQL_SUCCESS)
        Fail("SQLGetDiagRecW", "no record");
    printf("%s: ANSI  %s %d [%s]\n", DM_NAME, (char*)state, (int)native, (char*)text);
    WideToUtf8(wideState, converted, sizeof(converted));
    if (strcmp(converted, expectedState) != 0 || strcmp((char*)state, expectedState) != 0)
        Fail("SQLSTATE", converted);
    WideToUtf8(wideText, converted, sizeof(converted));
    printf("%s: wide  %s %d [%s]\n", DM_NAME, converted, (int)wideNative, converted);
    if (native != expectedNative || wideNative != expectedNative)
        Fail("native error", NULL);
    size = strlen((char*)text);
    if (size < strlen(expected) || strcmp((char*)text + size - strlen(expected), expected) != 0)
        Fail("ANSI text", (char*)text);
    if (strcmp(converted, (char*)text) != 0)
        Fail("wide text differs from the ANSI text", converted);
}

/* A forced error on a live connection: a disconnect the store refuses. The text is ASCII: a
 * manager that keeps a driver's record itself converts it to the other form with a single-byte
 * table, so text of several bytes per character is checked without a manager (DirectLoad). */
static void CheckForcedError(SQLHDBC dbc)
{
    static const char kText[] = "The store is away (forced failure 17)";
    char settings[256];

    snprintf(settings, sizeof(settings), "Fail.Disconnect=08S01:4242 %s", kText);
    setenv("VARAV_TESTSTORE_SETTINGS", settings, 1);
    if (dm.Disconnect(dbc) != SQL_ERROR)
        Fail("forced failure", "the disconnect did not fail");
    unsetenv("VARAV_TESTSTORE_SETTINGS");
    CheckRecord(SQL_HANDLE_DBC, dbc, "08S01", 4242, kText);
}

/* A refused login: the connect fails with 28000 and the store's message. */
static void CheckRefusedLogin(SQLHDBC dbc)
{
    if (ConnectW(dbc, "not the password") != SQL_ERROR)
        Fail("refused login", "the connect did not fail");
    CheckRecord(SQL_HANDLE_DBC, dbc, "28000", 200001, "Login refused for user tester.");
}

static void CheckTextInfo(SQLHDBC dbc, SQLUSMALLINT type, const char* expected)
{
    char narrow[256] = {0};
    DMWCHAR wide[256] = {0};
    char converted[1024];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(dm.GetInfo(dbc, type, narrow, sizeof(narrow), &length)) ||
        strcmp(narrow, expected) != 0)
        Fail("SQLGetInfo", narrow);
    if (!SQL_SUCCEEDED(dm.GetInfoW(dbc, type, wide, sizeof(wide), &length)))
        Fail("SQLGetInfoW", "no value");
    WideToUtf8(wide, converted, sizeof(converted));
    if (strcmp(converted, expected) != 0)
        Fail("SQLGetInfoW", converted);
    printf("%s: info %d = [%s] [%s]\n", DM_NAME, (int)type, narrow, converted);
}

/* Connection strings through the manager: the data source's entries merged under the string's
 * keys, DRIVER= without a data source, both forms; the completed text never holds the password. */
static void CheckDriverConnect(SQLHDBC dbc)
{
    static const struct
    {
        const char* in;
        const char* out;
    } kCases[] = {
        {"DSN=VaravTest;UID=tester;PWD=secret", "DSN=VaravTest;UID=tester;"},
        {"DSN=VaravTest;Server=elsewhere;UID=tester;PWD=secret", "DSN=VaravTest;SERVER=elsewhere;UID=tester;"},
        {"DRIVER={VaravTestDriver};SERVER=s;UID=tester;PWD=secret", "DRIVER={VaravTestDriver};SERVER=s;UID=tester;"},
    };
    size_t i;
    for (i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i)
    {
        SQLCHAR out[256] = {0};
        DMWCHAR wideIn[256], wideOut[256] = {0};
        char converted[256] = {0};
        SQLSMALLINT length = 0;
        SQLRETURN rc = dm.DriverConnect(dbc, NULL, (SQLCHAR*)kCases[i].in, SQL_NTS, out, sizeof(out), &length,
                                        SQL_DRIVER_NOPROMPT);
        if (rc != SQL_SUCCESS || strcmp((char*)out, kCases[i].out) != 0 || strstr((char*)out, "secret"))
            Fail("SQLDriverConnect", (char*)out);
        else if (dm.Disconnect(dbc) != SQL_SUCCESS)
            Fail("disconnect after SQLDriverConnect", kCases[i].in);
        rc = dm.DriverConnectW(dbc, NULL, Wide(kCases[i].in, wideIn), SQL_NTS, wideOut,
                               sizeof(wideOut) / sizeof(wideOut[0]), &length, SQL_DRIVER_NOPROMPT);
        WideToUtf8(wideOut, converted, sizeof(converted));
        if (rc != SQL_SUCCESS || strcmp(converted, kCases[i].out) != 0)
            Fail("SQLDriverConnectW", converted);
        else if (dm.Disconnect(dbc) != SQL_SUCCESS)
            Fail("disconnect after SQLDriverConnectW", kCases[i].in);
    }
    {
        SQLCHAR out[256] = {0};
        SQLSMALLINT length = 0;
        if (dm.DriverConnect(dbc, NULL, (SQLCHAR*)"DSN=VaravTest;UID=tester", SQL_NTS, out, sizeof(out), &length,
                             SQL_DRIVER_NOPROMPT) != SQL_ERROR)
            Fail("SQLDriverConnect without a password", "did not fail");
        else
            CheckRecord(SQL_HANDLE_DBC, dbc, "28000", 1029, "The credential {[PWD]} is missing.");
    }
}

/* Browse-connect through the manager: the data source asks for the login, then connects. */
static void CheckBrowseConnect(SQLHDBC dbc)
{
    SQLCHAR out[256] = {0};
    SQLSMALLINT length = 0;
    const char* wanted = "PWD:Password=?;UID:User=?;*MODE={fast,safe};";
    SQLRETURN rc = dm.BrowseConnect(dbc, (SQLCHAR*)"DSN=VaravTest", SQL_NTS, out, sizeof(out), &length);
#ifdef VARAV_DM_IODBC
    /* iODBC converts the driver's wide answer back only when it succeeded, so a round that
     * still needs data reaches the application empty. */
    wanted = "";
#endif
    if (rc != SQL_NEED_DATA || strcmp((char*)out, wanted) != 0)
    {
        SQLCHAR state[6] = {0};
        SQLCHAR text[512] = {0};
        dm.GetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, NULL, text, sizeof(text), NULL);
        fprintf(stderr, "%s: SQLBrowseConnect gave %d: %s %s\n", DM_NAME, (int)rc, (char*)state, (char*)text);
        Fail("SQLBrowseConnect first round", (char*)out);
        return;
    }
    rc = dm.BrowseConnect(dbc, (SQLCHAR*)"UID=tester;PWD=secret", SQL_NTS, out, sizeof(out), &length);
    if (rc != SQL_SUCCESS || strcmp((char*)out, "DSN=VaravTest;UID=tester;") != 0)
        Fail("SQLBrowseConnect second round", (char*)out);
    else if (dm.Disconnect(dbc) != SQL_SUCCESS)
        Fail("disconnect after SQLBrowseConnect", NULL);
}

/* The first record's SQLSTATE of a handle, or "" when it has none. */
static const char* FirstState(SQLSMALLINT type, SQLHANDLE handle)
{
    static SQLCHAR state[6];
    SQLCHAR text[512];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    memset(state, 0, sizeof(state));
    if (!SQL_SUCCEEDED(dm.GetDiagRec(type, handle, 1, state, &native, text, sizeof(text), &length)))
        state[0] = 0;
    return (const char*)state;
}

static void Expect(const char* what, SQLRETURN rc, SQLRETURN expected, SQLSMALLINT type, SQLHANDLE handle,
                   const char* state)
{
    char detail[64];
    if (rc != expected)
    {
        snprintf(detail, sizeof(detail), "returned %d, not %d", (int)rc, (int)expected);
        Fail(what, detail);
    }
    if (state && strcmp(FirstState(type, handle), state) != 0)
        Fail(what, FirstState(type, handle));
}

/* Every information type whose answer is text, into buffers of 0 to 3 bytes and odd lengths,
 * narrow and wide: the text and its terminator fit (SQL_SUCCESS), or the answer is
 * SQL_SUCCESS_WITH_INFO with 01004, an empty text included; the length is always the whole
 * text's, and nothing is written past the whole characters and terminator that fit, nothing at
 * all without room for the terminator. The store's answers are ASCII. SQL_DATA_SOURCE_NAME and
 * SQL_XOPEN_CLI_YEAR are left out: unixODBC answers them itself, and writes past the buffer when
 * it has no room. */
static void CheckSmallInfoBuffers(SQLHDBC dbc)
{
    static const SQLUSMALLINT kTypes[] = {
        SQL_ACCESSIBLE_PROCEDURES, SQL_ACCESSIBLE_TABLES,      SQL_CATALOG_NAME,
        SQL_CATALOG_NAME_SEPARATOR, SQL_CATALOG_TERM,          SQL_COLLATION_SEQ,
        SQL_COLUMN_ALIAS,          SQL_DATA_SOURCE_READ_ONLY,
        SQL_DATABASE_NAME,         SQL_DBMS_NAME,              SQL_DBMS_VER,
        SQL_DESCRIBE_PARAMETER,    SQL_DRIVER_NAME,            SQL_DRIVER_ODBC_VER,
        SQL_DRIVER_VER,            SQL_EXPRESSIONS_IN_ORDERBY, SQL_IDENTIFIER_QUOTE_CHAR,
        SQL_INTEGRITY,             SQL_KEYWORDS,               SQL_LIKE_ESCAPE_CLAUSE,
        SQL_MAX_ROW_SIZE_INCLUDES_LONG, SQL_MULT_RESULT_SETS,  SQL_MULTIPLE_ACTIVE_TXN,
        SQL_NEED_LONG_DATA_LEN,    SQL_ORDER_BY_COLUMNS_IN_SELECT, SQL_OUTER_JOINS,
        SQL_PROCEDURE_TERM,        SQL_PROCEDURES,             SQL_ROW_UPDATES,
        SQL_SCHEMA_TERM,           SQL_SEARCH_PATTERN_ESCAPE,  SQL_SERVER_NAME,
        SQL_SPECIAL_CHARACTERS,    SQL_TABLE_TERM,             SQL_USER_NAME,
    };
    static const SQLSMALLINT kLengths[] = {0, 1, 2, 3, 5, 7, 9};
#ifdef VARAV_DM_IODBC
    const int kIsIodbc = 1;
#else
    const int kIsIodbc = 0;
#endif
    size_t t;
    size_t l;
    int empties = 0;
    for (t = 0; t < sizeof(kTypes) / sizeof(kTypes[0]); ++t)
    {
        char whole[512] = {0};
        char what[96];
        SQLSMALLINT wholeLength = -1;
        size_t size;
        if (dm.GetInfo(dbc, kTypes[t], whole, sizeof(whole), &wholeLength) != SQL_SUCCESS)
        {
            snprintf(what, sizeof(what), "SQLGetInfo(%d) into a large buffer", (int)kTypes[t]);
            Fail(what, FirstState(SQL_HANDLE_DBC, dbc));
            continue;
        }
        size = strlen(whole);
        empties += (0 == size) ? 1 : 0;
        for (l = 0; l < sizeof(kLengths) / sizeof(kLengths[0]); ++l)
        {
            const SQLSMALLINT bufferLength = kLengths[l];
            unsigned char narrow[16];
            unsigned char wide[16 * sizeof(DMWCHAR)];
            SQLSMALLINT length = -1;
            SQLRETURN rc;
            size_t written;
            size_t units;
            size_t i;
            int fits;
            /* iODBC asks the driver for the wide answer into a buffer of as many bytes and reads
             * it as terminated text, past its end where it holds no whole character (the driver
             * rightly writes nothing there): such narrow buffers are left to the other managers. */
            if (!kIsIodbc || ((size_t)bufferLength >= sizeof(DMWCHAR)))
            {
                memset(narrow, 0xEE, sizeof(narrow));
                rc = dm.GetInfo(dbc, kTypes[t], narrow, bufferLength, &length);
                fits = size + 1 <= (size_t)bufferLength;
                snprintf(what, sizeof(what), "SQLGetInfo(%d) of [%.40s] into %d bytes", (int)kTypes[t], whole,
                         (int)bufferLength);
                Expect(what, rc, fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, SQL_HANDLE_DBC, dbc,
                       fits ? "" : "01004");
                /* iODBC reads a narrow answer from the driver's wide one and, when it cuts it, reports
                 * a length of its own. */
                if ((length != (SQLSMALLINT)size) && (fits || !kIsIodbc))
                    Fail(what, "wrong length");
                written = (0 == bufferLength) ? 0 : (fits ? size + 1 : (size_t)bufferLength);
                if ((0 != written) &&
                    ((0 != memcmp(narrow, whole, written - 1)) || (0 != narrow[written - 1])))
                    Fail(what, "wrong text");
                for (i = written; i < sizeof(narrow); ++i)
                    if (0xEE != narrow[i])
                        Fail(what, "written past the text");
            }

            memset(wide, 0xEE, sizeof(wide));
            length = -1;
            rc = dm.GetInfoW(dbc, kTypes[t], wide, bufferLength, &length);
            units = (size_t)bufferLength / sizeof(DMWCHAR);
            fits = size + 1 <= units;
            snprintf(what, sizeof(what), "SQLGetInfoW(%d) of [%.40s] into %d bytes", (int)kTypes[t], whole,
                     (int)bufferLength);
            Expect(what, rc, fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, SQL_HANDLE_DBC, dbc, fits ? "" : "01004");
            if (length != (SQLSMALLINT)(size * sizeof(DMWCHAR)))
                Fail(what, "wrong length");
            written = (0 == units) ? 0 : (fits ? size + 1 : units);
            for (i = 0; i < written; ++i)
            {
                DMWCHAR unit;
                memcpy(&unit, wide + i * sizeof(DMWCHAR), sizeof(DMWCHAR));
                if (unit != ((i + 1 == written) ? 0 : (DMWCHAR)(unsigned char)whole[i]))
                    Fail(what, "wrong text");
            }
            for (i = written * sizeof(DMWCHAR); i < sizeof(wide); ++i)
                if (0xEE != wide[i])
                    Fail(what, "written past the text");
        }
    }
    if (empties < 5)
        Fail("empty information texts", "fewer than five");
    printf("%s: %d information texts into small buffers, %d of them empty\n", DM_NAME,
           (int)(sizeof(kTypes) / sizeof(kTypes[0])), empties);
}

static SQLLEN ReadField(SQLHDESC desc, SQLSMALLINT record, SQLSMALLINT field)
{
    SQLLEN value = 0;
    if (!SQL_SUCCEEDED(dm.GetDescField(desc, record, field, &value, sizeof(value), NULL)))
        Fail("SQLGetDescField", FirstState(SQL_HANDLE_DESC, desc));
    return value;
}

/* A statement's implicit descriptors and an explicit one of the connection, through the
 * manager: fields, the attributes that live in descriptor headers, a copy, the refusals, and
 * the explicit descriptor freed while the statement uses it. */
static void CheckDescriptors(SQLHDBC dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLHDESC ard = SQL_NULL_HDESC;
    SQLHDESC apd = SQL_NULL_HDESC;
    SQLHDESC ipd = SQL_NULL_HDESC;
    SQLHDESC desc = SQL_NULL_HDESC;
    SQLULEN value = 0;
    SQLCHAR name[32] = {0};

    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS ||
        dm.AllocHandle(SQL_HANDLE_DESC, dbc, &desc) != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, NULL) != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, NULL) != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, NULL) != SQL_SUCCESS)
    {
        Fail("descriptor allocation", NULL);
        return;
    }
    if ((SQLSMALLINT)ReadField(ard, 0, SQL_DESC_ALLOC_TYPE) != SQL_DESC_ALLOC_AUTO ||
        (SQLSMALLINT)ReadField(desc, 0, SQL_DESC_ALLOC_TYPE) != SQL_DESC_ALLOC_USER)
        Fail("SQL_DESC_ALLOC_TYPE", NULL);
    if (dm.GetStmtAttr(stmt, SQL_ATTR_CONCURRENCY, &value, 0, NULL) != SQL_SUCCESS || value != SQL_CONCUR_READ_ONLY)
        Fail("SQL_ATTR_CONCURRENCY", NULL);

    /* The statement attribute and the header field are one value. */
    Expect("SQL_ATTR_ROW_ARRAY_SIZE", dm.SetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)10, 0), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    if (ReadField(ard, 0, SQL_DESC_ARRAY_SIZE) != 10)
        Fail("ARD SQL_DESC_ARRAY_SIZE", NULL);
    Expect("SQL_ATTR_CURSOR_TYPE", dm.SetStmtAttr(stmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_KEYSET_DRIVEN, 0),
           SQL_SUCCESS_WITH_INFO, SQL_HANDLE_STMT, stmt, "01S02");
    /* Every concurrency ODBC defines is answered with the read-only one; other values are refused. */
    Expect("SQL_ATTR_CONCURRENCY", dm.SetStmtAttr(stmt, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_VALUES, 0),
           SQL_SUCCESS_WITH_INFO, SQL_HANDLE_STMT, stmt, "01S02");
    if (dm.GetStmtAttr(stmt, SQL_ATTR_CONCURRENCY, &value, 0, NULL) != SQL_SUCCESS || value != SQL_CONCUR_READ_ONLY)
        Fail("substituted SQL_ATTR_CONCURRENCY", NULL);
    Expect("SQL_ATTR_CURSOR_TYPE 99", dm.SetStmtAttr(stmt, SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)99, 0), SQL_ERROR,
           SQL_HANDLE_STMT, stmt, "HY024");

    /* Records of the explicit descriptor, copied into the statement's APD. */
    Expect("SQL_DESC_CONCISE_TYPE", dm.SetDescField(desc, 2, SQL_DESC_CONCISE_TYPE, (SQLPOINTER)SQL_C_SBIGINT, 0),
           SQL_SUCCESS, SQL_HANDLE_DESC, desc, NULL);
    Expect("negative SQL_DESC_COUNT", dm.SetDescField(desc, 0, SQL_DESC_COUNT, (SQLPOINTER)(SQLLEN)-1, 0), SQL_ERROR,
           SQL_HANDLE_DESC, desc, "07009");
    Expect("read-only SQL_DESC_NUM_PREC_RADIX", dm.SetDescField(desc, 1, SQL_DESC_NUM_PREC_RADIX, (SQLPOINTER)10, 0),
           SQL_ERROR, SQL_HANDLE_DESC, desc, "HY091");
    Expect("SQLCopyDesc", dm.CopyDesc(desc, apd), SQL_SUCCESS, SQL_HANDLE_DESC, apd, NULL);
    if (ReadField(apd, 0, SQL_DESC_COUNT) != 2 || (SQLSMALLINT)ReadField(apd, 2, SQL_DESC_CONCISE_TYPE) != SQL_C_SBIGINT)
        Fail("copied record", NULL);

    /* A parameter name through the manager's text conversion. */
    Expect("SQL_DESC_NAME", dm.SetDescField(ipd, 1, SQL_DESC_NAME, (SQLPOINTER) "quantity", SQL_NTS), SQL_SUCCESS,
           SQL_HANDLE_DESC, ipd, NULL);
    if (!SQL_SUCCEEDED(dm.GetDescField(ipd, 1, SQL_DESC_NAME, name, sizeof(name), NULL)) ||
        strcmp((char*)name, "quantity") != 0)
        Fail("SQL_DESC_NAME read back", (char*)name);

    /* The explicit descriptor as ARD, then freed: the statement is back on its own ARD. */
    Expect("SQL_ATTR_APP_ROW_DESC", dm.SetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, desc, 0), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQL_ATTR_APP_PARAM_DESC", dm.SetStmtAttr(stmt, SQL_ATTR_APP_PARAM_DESC, desc, 0), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQL_ATTR_APP_PARAM_DESC back", dm.SetStmtAttr(stmt, SQL_ATTR_APP_PARAM_DESC, SQL_NULL_HDESC, 0),
           SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQL_ATTR_ROW_ARRAY_SIZE on the explicit ARD", dm.SetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)3, 0),
           SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (ReadField(desc, 0, SQL_DESC_ARRAY_SIZE) != 3 || ReadField(ard, 0, SQL_DESC_ARRAY_SIZE) != 10)
        Fail("explicit ARD", NULL);
    if (dm.FreeHandle(SQL_HANDLE_DESC, desc) != SQL_SUCCESS)
        Fail("SQLFreeHandle(SQL_HANDLE_DESC)", NULL);
    Expect("SQL_ATTR_ROW_ARRAY_SIZE after the free", dm.SetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)4, 0),
           SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (ReadField(ard, 0, SQL_DESC_ARRAY_SIZE) != 4)
        Fail("implicit ARD after the free", NULL);
#ifndef VARAV_DM_IODBC
    /* iODBC answers this itself with SQL_INVALID_HANDLE: its implicit descriptors are its own. */
    Expect("freeing an implicit descriptor", dm.FreeHandle(SQL_HANDLE_DESC, ard), SQL_ERROR, SQL_HANDLE_DESC, ard,
           "HY017");
#endif
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* A prepared result set run through the manager: the row descriptor describes its columns,
 * the parameter descriptor stays empty, the row number follows the cursor, and the data store's
 * statement attributes (a limit it substitutes, one of its own) pass both ways. */
static void CheckPreparedDescriptors(SQLHDBC dbc)
{
    static const struct
    {
        SQLSMALLINT record;
        const char* name;
        SQLSMALLINT type;
        SQLLEN length;
        SQLSMALLINT nullable;
    } columns[] = {
        {1, "ID", SQL_INTEGER, 4, SQL_NO_NULLS},
        {2, "NAME", SQL_VARCHAR, 20, SQL_NULLABLE},
        {3, "AMOUNT", SQL_DOUBLE, 8, SQL_NO_NULLS},
    };
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLHDESC ird = SQL_NULL_HDESC;
    SQLHDESC ipd = SQL_NULL_HDESC;
    SQLCHAR text[] = "ROWS 3";
    SQLCHAR name[32];
    SQLULEN value = 0;
    size_t i;
    SQLRETURN allocated;
    /* The store's statement reads its limits when it is made. */
    setenv("VARAV_TESTSTORE_SETTINGS", "Limit.MaxRows=2", 1);
    allocated = dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    unsetenv("VARAV_TESTSTORE_SETTINGS");
    if (allocated != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, NULL) != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, NULL) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return;
    }
    Expect("SQLPrepare", dm.Prepare(stmt, text, SQL_NTS), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQL_ATTR_MAX_ROWS beyond the store's limit", dm.SetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, (SQLPOINTER)9, 0),
           SQL_SUCCESS_WITH_INFO, SQL_HANDLE_STMT, stmt, "01S02");
    if (dm.GetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, &value, 0, NULL) != SQL_SUCCESS || value != 2)
        Fail("substituted SQL_ATTR_MAX_ROWS", NULL);
#ifndef VARAV_DM_IODBC
    /* iODBC hands statement attributes it does not know to the ODBC 2 option function, which
     * this driver does not export, and answers IM001 itself. */
    Expect("driver-specific attribute", dm.SetStmtAttr(stmt, 16386, (SQLPOINTER)77, 0), SQL_SUCCESS, SQL_HANDLE_STMT,
           stmt, NULL);
    if (dm.GetStmtAttr(stmt, 16386, &value, 0, NULL) != SQL_SUCCESS || value != 77)
        Fail("driver-specific attribute read back", NULL);
#endif
    Expect("SQLExecute", dm.Execute(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (ReadField(ird, 0, SQL_DESC_COUNT) != 3 || ReadField(ipd, 0, SQL_DESC_COUNT) != 0)
        Fail("descriptor counts", NULL);
    for (i = 0; i < sizeof(columns) / sizeof(columns[0]); ++i)
    {
        memset(name, 0, sizeof(name));
        if (!SQL_SUCCEEDED(dm.GetDescField(ird, columns[i].record, SQL_DESC_NAME, name, sizeof(name), NULL)) ||
            strcmp((char*)name, columns[i].name) != 0)
            Fail("IRD SQL_DESC_NAME", (char*)name);
        if ((SQLSMALLINT)ReadField(ird, columns[i].record, SQL_DESC_CONCISE_TYPE) != columns[i].type ||
            ReadField(ird, columns[i].record, SQL_DESC_OCTET_LENGTH) != columns[i].length ||
            (SQLSMALLINT)ReadField(ird, columns[i].record, SQL_DESC_NULLABLE) != columns[i].nullable)
            Fail("IRD record", columns[i].name);
    }
    Expect("SQLFetch", dm.Fetch(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (dm.GetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &value, 0, NULL) != SQL_SUCCESS || value != 1)
        Fail("SQL_ATTR_ROW_NUMBER", FirstState(SQL_HANDLE_STMT, stmt));
    Expect("SQLFetch", dm.Fetch(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    /* The store's limit ends the rows; closing the cursor puts the earlier value back. */
    Expect("SQLFetch past the limit", dm.Fetch(stmt), SQL_NO_DATA, SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQLCloseCursor", dm.CloseCursor(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (dm.GetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, &value, 0, NULL) != SQL_SUCCESS || value != 0)
        Fail("SQL_ATTR_MAX_ROWS after the cursor", NULL);
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Cursor names in the manager's wide encoding, refused names, and what a new statement
 * answers to functions out of sequence. */
static void CheckCursorNames(SQLHDBC dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLHSTMT other = SQL_NULL_HSTMT;
    DMWCHAR name[32];
    DMWCHAR buffer[32];
    char text[64];
    SQLSMALLINT length = 0;
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS ||
        dm.AllocHandle(SQL_HANDLE_STMT, dbc, &other) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return;
    }
#ifndef VARAV_DM_IODBC
    /* iODBC answers itself for a statement that was never named or executed (HY015). */
    if (!SQL_SUCCEEDED(dm.GetCursorNameW(stmt, buffer, 32, &length)))
        Fail("SQLGetCursorNameW", FirstState(SQL_HANDLE_STMT, stmt));
    WideToUtf8(buffer, text, sizeof(text));
    if (strncmp(text, "SQL_CUR", 7) != 0 || (SQLSMALLINT)strlen(text) != length)
        Fail("default cursor name", text);
#endif

    Expect("SQLSetCursorNameW(accented)", dm.SetCursorNameW(stmt, Wide("Crsr\xe9", name), SQL_NTS), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    if (!SQL_SUCCEEDED(dm.GetCursorNameW(stmt, buffer, 32, &length)))
        Fail("SQLGetCursorNameW", FirstState(SQL_HANDLE_STMT, stmt));
    WideToUtf8(buffer, text, sizeof(text));
    if (strcmp(text, "Crsr\xc3\xa9") != 0 || length != 5)
        Fail("cursor name read back", text);
    Expect("SQLSetCursorNameW(duplicate)", dm.SetCursorNameW(other, Wide("Crsr\xe9", name), SQL_NTS), SQL_ERROR,
           SQL_HANDLE_STMT, other, "3C000");
    Expect("SQLSetCursorNameW(SQLCUR)", dm.SetCursorNameW(other, Wide("SQLCUR2", name), SQL_NTS), SQL_ERROR,
           SQL_HANDLE_STMT, other, "34000");
#ifndef VARAV_DM_IODBC
    /* iODBC keeps a state table of its own and refuses these before the driver sees them. */
    Expect("SQLFetch on a new statement", dm.Fetch(stmt), SQL_ERROR, SQL_HANDLE_STMT, stmt, "HY010");
    Expect("SQLCloseCursor on a new statement", dm.CloseCursor(stmt), SQL_ERROR, SQL_HANDLE_STMT, stmt, "24000");
#else
    Expect("SQLFetch on a new statement", dm.Fetch(stmt), SQL_ERROR, SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQLCloseCursor on a new statement", dm.CloseCursor(stmt), SQL_ERROR, SQL_HANDLE_STMT, stmt, NULL);
#endif
    dm.FreeHandle(SQL_HANDLE_STMT, other);
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Reads a text column of the current row in pieces of in_units characters (narrow bytes or
 * wide units, the terminator included) and compares the whole and every length reported: the
 * rest of the value, or SQL_NO_TOTAL while more pieces follow. */
static void CheckPieces(SQLHSTMT stmt, SQLSMALLINT cType, const char* expected, size_t units)
{
    const size_t unit = (SQL_C_WCHAR == cType) ? sizeof(DMWCHAR) : 1;
    const size_t total = strlen(expected);
    char what[64];
    char whole[64];
    size_t done = 0;
    snprintf(what, sizeof(what), "SQLGetData(%s) in pieces", (SQL_C_WCHAR == cType) ? "SQL_C_WCHAR" : "SQL_C_CHAR");
    whole[0] = 0;
    while (done <= total)
    {
        DMWCHAR wide[8];
        char narrow[8];
        SQLLEN length = 0;
        SQLRETURN rc = dm.GetData(stmt, 2, cType, (SQL_C_WCHAR == cType) ? (SQLPOINTER)wide : (SQLPOINTER)narrow,
                                  (SQLLEN)(units * unit), &length);
        const size_t left = total - done;
        if (rc == SQL_NO_DATA)
            break;
        /* A piece that does not hold the rest may report SQL_NO_TOTAL instead of its length. */
        if (!SQL_SUCCEEDED(rc) ||
            (length != (SQLLEN)(left * unit) && !(length == SQL_NO_TOTAL && left > units - 1)) ||
            (rc == SQL_SUCCESS_WITH_INFO) != (left > units - 1))
        {
            char detail[96];
            snprintf(detail, sizeof(detail), "%s: returned %d, length %ld, after %u of %u characters",
                     FirstState(SQL_HANDLE_STMT, stmt), (int)rc, (long)length, (unsigned)done, (unsigned)total);
            Fail(what, detail);
            return;
        }
        if (SQL_C_WCHAR == cType)
            WideToUtf8(wide, narrow, sizeof(narrow));
        strncat(whole, narrow, sizeof(whole) - strlen(whole) - 1);
        done += (left > units - 1) ? units - 1 : left;
        if (done == total && rc == SQL_SUCCESS)
            done = total + 1;
    }
    if (strcmp(whole, expected) != 0)
        Fail(what, whole);
    if (dm.GetData(stmt, 2, SQL_C_CHAR, whole, sizeof(whole), NULL) != SQL_NO_DATA)
        Fail(what, "more data after the last piece");
}

/* Statements through the manager: a wide prepare, describing, executing twice, bound columns,
 * SQLGetData in narrow and wide pieces, NULLs, a count of rows, an error, and an asynchronous
 * execution ended by SQLCancel (HY008). */
static void CheckStatements(SQLHDBC dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    DMWCHAR text[32];
    DMWCHAR name[16];
    char utf8[32];
    SQLSMALLINT count = 0;
    SQLSMALLINT length = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    SQLLEN rows = 0;
    SQLRETURN rc;
    int run;
    int i;
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return;
    }
    Expect("SQLExecDirect(unknown text)", dm.ExecDirect(stmt, (SQLCHAR*)"SELECT 1", SQL_NTS), SQL_ERROR,
           SQL_HANDLE_STMT, stmt, "HYC00");
    Expect("SQLPrepareW", dm.PrepareW(stmt, Wide("ROWS 12", text), SQL_NTS), SQL_SUCCESS, SQL_HANDLE_STMT, stmt,
           NULL);
    for (run = 0; run < 2; ++run)
    {
        Expect("SQLExecute", dm.Execute(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
        if (dm.NumResultCols(stmt, &count) != SQL_SUCCESS || count != 3)
            Fail("SQLNumResultCols", FirstState(SQL_HANDLE_STMT, stmt));
        rc = dm.DescribeColW(stmt, 2, name, 16, &length, &type, &size, &digits, &nullable);
        WideToUtf8(name, utf8, sizeof(utf8));
        if (rc != SQL_SUCCESS || strcmp(utf8, "NAME") != 0 || length != 4 || type != SQL_VARCHAR || size != 20 ||
            nullable != SQL_NULLABLE)
            Fail("SQLDescribeColW", utf8);
        Expect("SQLBindCol", dm.BindCol(stmt, 1, SQL_C_SLONG, &id, 0, &indicator), SQL_SUCCESS, SQL_HANDLE_STMT,
               stmt, NULL);
        for (i = 1; i <= 12; ++i)
        {
            char expected[16];
            if (dm.Fetch(stmt) != SQL_SUCCESS || id != i)
            {
                Fail("SQLFetch", FirstState(SQL_HANDLE_STMT, stmt));
                break;
            }
            snprintf(expected, sizeof(expected), "row%d", i);
            if (0 == i % 3)
            {
                char value[8];
                if (dm.GetData(stmt, 2, SQL_C_CHAR, value, sizeof(value), &indicator) != SQL_SUCCESS ||
                    indicator != SQL_NULL_DATA)
                    Fail("SQLGetData(NULL)", FirstState(SQL_HANDLE_STMT, stmt));
            }
            else
            {
                /* Narrow pieces of 2 bytes on one run, wide pieces of 2 characters on the other. */
                CheckPieces(stmt, run ? SQL_C_WCHAR : SQL_C_CHAR, expected, 3);
            }
        }
        Expect("SQLFetch at the end", dm.Fetch(stmt), SQL_NO_DATA, SQL_HANDLE_STMT, stmt, NULL);
        Expect("SQLCloseCursor", dm.CloseCursor(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
        dm.BindCol(stmt, 1, SQL_C_SLONG, NULL, 0, NULL);
    }

    Expect("SQLExecDirectW(COUNT)", dm.ExecDirectW(stmt, Wide("COUNT 5", text), SQL_NTS), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    if (dm.RowCount(stmt, &rows) != SQL_SUCCESS || rows != 5)
        Fail("SQLRowCount", FirstState(SQL_HANDLE_STMT, stmt));
    if (dm.NumResultCols(stmt, &count) != SQL_SUCCESS || count != 0)
        Fail("SQLNumResultCols of a count", FirstState(SQL_HANDLE_STMT, stmt));

    /* On the pool: polled, then cancelled. */
    Expect("SQL_ATTR_ASYNC_ENABLE", dm.SetStmtAttr(stmt, SQL_ATTR_ASYNC_ENABLE, (SQLPOINTER)SQL_ASYNC_ENABLE_ON, 0),
           SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    rc = dm.ExecDirect(stmt, (SQLCHAR*)"SLEEP 10000", SQL_NTS);
    if (rc != SQL_STILL_EXECUTING)
        Fail("asynchronous SQLExecDirect", FirstState(SQL_HANDLE_STMT, stmt));
    Expect("SQLCancel", dm.Cancel(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    for (i = 0; i < 10000 && rc == SQL_STILL_EXECUTING; ++i)
    {
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
        rc = dm.ExecDirect(stmt, (SQLCHAR*)"SLEEP 10000", SQL_NTS);
    }
    Expect("cancelled SQLExecDirect", rc, SQL_ERROR, SQL_HANDLE_STMT, stmt, "HY008");
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Code points as the manager's wide text: UTF-16 units (a pair beyond the Basic Multilingual
 * Plane) or UTF-32 ones. Returns the units written, terminator not counted. */
static size_t ToWide(const uint32_t* characters, DMWCHAR* out)
{
    size_t units = 0;
    for (; *characters; ++characters)
    {
        if (sizeof(DMWCHAR) == 2 && *characters >= 0x10000)
        {
            out[units++] = (DMWCHAR)(0xD800 + ((*characters - 0x10000) >> 10));
            out[units++] = (DMWCHAR)(0xDC00 + ((*characters - 0x10000) & 0x3FF));
        }
        else
            out[units++] = (DMWCHAR)*characters;
    }
    out[units] = 0;
    return units;
}

/* Executes "ECHO 1" with the wide text bound as its parameter and fetches the row; gives what
 * the fetch returned, or SQL_ERROR after a failure reported. */
static SQLRETURN EchoWide(SQLHSTMT stmt, DMWCHAR* text, size_t units, const char* what)
{
    SQLLEN length = (SQLLEN)(units * sizeof(DMWCHAR));
    SQLRETURN rc;
    dm.FreeStmt(stmt, SQL_CLOSE);
    if (!SQL_SUCCEEDED(dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 40, 0, text, 0,
                                        &length)) ||
        !SQL_SUCCEEDED(dm.ExecDirect(stmt, (SQLCHAR*)"ECHO 1", SQL_NTS)))
    {
        Fail(what, FirstState(SQL_HANDLE_STMT, stmt));
        return SQL_ERROR;
    }
    rc = dm.Fetch(stmt);
    if (!SQL_SUCCEEDED(rc))
    {
        Fail(what, FirstState(SQL_HANDLE_STMT, stmt));
        return SQL_ERROR;
    }
    return rc;
}

/* Wide text read in pieces with SQLGetData and into bound columns cut short (01004): a cut piece
 * fills its buffer with code units up to the terminator (a UTF-16 pair cut between two pieces
 * where it falls, as an application that takes a cut piece as its buffer less the terminator
 * expects), reports the whole length still to come, and the next call goes on exactly there,
 * whatever the buffer's length: odd ones, one that holds only the terminator, one too short even
 * for that. Texts of characters of the Basic Multilingual Plane only, beyond it only, of both, and
 * one that ends with a pair; the store echoes the wide parameter, kept as UTF-8. */
static void CheckWidePieces(SQLHDBC dbc)
{
    static const uint32_t kTexts[][8] = {
        {'a', 0xE9, 0x65E5, 'b', 0x672C, 'c', 0},
        {0x1F600, 0x1F601, 0x1D11E, 0x1F602, 0},
        {'a', 0x1F600, 0xE9, 0x1F601, 0x65E5, 'b', 0},
        {'a', 'b', 'c', 0x1F600, 0},
    };
    /* Buffer lengths in half code units, taken in turn call after call: each list but the last
     * reads every piece at one length, the last mixes them. */
    static const int kHalfUnits[][12] = {
        {4}, {5}, {6}, {7}, {8}, {9}, {10}, {12}, {14}, {17}, {1, 2, 3, 5, 4, 7, 2, 6, 1, 9, 4},
    };
    const size_t unit = sizeof(DMWCHAR);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    size_t t;
    size_t l;
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return;
    }
    for (t = 0; t < sizeof(kTexts) / sizeof(kTexts[0]); ++t)
    {
        DMWCHAR text[16];
        const size_t units = ToWide(kTexts[t], text);
        for (l = 0; l < sizeof(kHalfUnits) / sizeof(kHalfUnits[0]); ++l)
        {
            size_t count = 0;
            size_t done = 0;
            size_t call;
            int finished = 0;
            int failed = 0;
            char what[96];
            snprintf(what, sizeof(what), "wide text %u read in pieces of list %u", (unsigned)t, (unsigned)l);
            while (count < 12 && kHalfUnits[l][count] != 0)
                ++count;
            if (EchoWide(stmt, text, units, what) != SQL_SUCCESS)
                continue;
            /* Every list moves on at least a unit in each of its turns. */
            for (call = 0; !finished && call < count * (units + 1); ++call)
            {
                const SQLLEN bufferLength = (SQLLEN)((size_t)kHalfUnits[l][call % count] * unit / 2);
                const size_t room = ((size_t)bufferLength / unit > 0) ? (size_t)bufferLength / unit - 1 : 0;
                const size_t left = units - done;
                const size_t expected = (left <= room) ? left : room;
                DMWCHAR buffer[16];
                SQLLEN length = -7;
                SQLRETURN rc;
                char detail[160];
                memset(buffer, 0x5A, sizeof(buffer));
                rc = dm.GetData(stmt, 1, SQL_C_WCHAR, buffer, bufferLength, &length);
                snprintf(detail, sizeof(detail), "call %u into %ld bytes after %u of %u units: returned %d %s, length %ld",
                         (unsigned)call, (long)bufferLength, (unsigned)done, (unsigned)units, (int)rc,
                         FirstState(SQL_HANDLE_STMT, stmt), (long)length);
                if (rc != ((left <= room) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO) ||
                    length != (SQLLEN)(left * unit) || memcmp(buffer, text + done, expected * unit) != 0 ||
                    ((size_t)bufferLength >= unit ? buffer[expected] != 0 : ((unsigned char*)buffer)[0] != 0x5A))
                {
                    Fail(what, detail);
                    failed = 1;
                    break;
                }
                done += expected;
                finished = (rc == SQL_SUCCESS);
            }
            if (failed)
                continue;
            if (!finished)
                Fail(what, "the value did not end");
            else if (dm.GetData(stmt, 1, SQL_C_WCHAR, text + units + 1, 0, NULL) != SQL_NO_DATA)
                Fail(what, "more data after the last piece");
        }
        /* Bound: cut with 01004, the indicator the whole length, the buffer filled to its end. */
        for (l = 2; l <= 4; ++l)
        {
            DMWCHAR buffer[16];
            SQLLEN indicator = -7;
            const size_t room = (l - 1 < units) ? l - 1 : units;
            char what[96];
            snprintf(what, sizeof(what), "wide text %u into a bound column of %u units", (unsigned)t, (unsigned)l);
            memset(buffer, 0x5A, sizeof(buffer));
            dm.FreeStmt(stmt, SQL_CLOSE);
            dm.BindCol(stmt, 1, SQL_C_WCHAR, buffer, (SQLLEN)(l * unit), &indicator);
            if (EchoWide(stmt, text, units, what) != SQL_SUCCESS_WITH_INFO ||
                strcmp(FirstState(SQL_HANDLE_STMT, stmt), "01004") != 0)
                Fail(what, "not cut with 01004");
            else if (indicator != (SQLLEN)(units * unit) || memcmp(buffer, text, room * unit) != 0 || buffer[room] != 0)
                Fail(what, "cut short");
            dm.FreeStmt(stmt, SQL_UNBIND);
        }
    }
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* Rows bound as packed structures at an odd bind offset, with an odd row length: every length,
 * indicator and value lies at an odd address, and so do the bind offsets, the operation and
 * status arrays and the counters of rows and sets. */
#pragma pack(push, 1)
struct PackedRow
{
    char lead;
    SQLINTEGER number;
    SQLLEN numberIndicator;
    SQLDOUBLE real;
    char gap;
    SQLLEN realIndicator;
    char text[10];
    SQLLEN textLength;
    DMWCHAR wide[7];
    char tail[2];
    SQLLEN wideLength;
};
struct PackedTypesRow
{
    char lead;
    SQLINTEGER integer;
    SQLLEN integerIndicator;
    SQLBIGINT bigint;
    SQLLEN bigintIndicator;
    SQL_TIMESTAMP_STRUCT timestamp;
    SQLLEN timestampIndicator;
    char text[15];
    SQLLEN textLength;
};
struct PackedCounters
{
    char lead;
    SQLLEN offset;
    SQLUSMALLINT operations[3];
    char gap[2];
    SQLUSMALLINT statuses[3];
    SQLULEN count;
};
#pragma pack(pop)

/* The address of a member of the packed structure at in_row (a member's own address would be
 * a pointer of its type to an address that type does not allow). */
#define PACKED_AT(in_row, in_type, in_member) ((void*)((char*)(in_row) + offsetof(in_type, in_member)))
#define PACKED_LEN(in_row, in_type, in_member) ((SQLLEN*)PACKED_AT(in_row, in_type, in_member))

/* Three parameter sets of ECHO 4 (the second ignored, two NULLs and a text of SQL_NTS in the
 * third) and the rows they give back, converted a row at a time; a rowset of TYPES, converted a
 * column at a time; the output parameters of OUTPUT; SQLGetData into odd addresses. Under the
 * sanitizers a load or store of any of them through its own type stops the program. */
static void CheckPackedRows(SQLHDBC dbc)
{
    static const uint32_t kWide[] = {'u', 'n', 0x1F600, 0};
    /* What each set and each row binds: C type, SQL type and size, value, buffer length, and
     * length and indicator in one. */
    static const struct
    {
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLULEN size;
        size_t value;
        SQLLEN bufferLength;
        size_t length;
    } kMembers[] = {
        {SQL_C_SLONG, SQL_INTEGER, 0, offsetof(struct PackedRow, number), 0,
         offsetof(struct PackedRow, numberIndicator)},
        {SQL_C_DOUBLE, SQL_DOUBLE, 0, offsetof(struct PackedRow, real), 0, offsetof(struct PackedRow, realIndicator)},
        {SQL_C_CHAR, SQL_VARCHAR, 8, offsetof(struct PackedRow, text), 10, offsetof(struct PackedRow, textLength)},
        {SQL_C_WCHAR, SQL_WVARCHAR, 6, offsetof(struct PackedRow, wide), 7 * sizeof(DMWCHAR),
         offsetof(struct PackedRow, wideLength)},
    };
    /* The bound addresses name the sets at area; the bind offset of 1 moves them to area + 1. The
     * unions start the packed structures on an SQLLEN's alignment, so that the members' offsets
     * decide which are aligned: none of the lengths and indicators of the first row. */
    union
    {
        SQLLEN align;
        unsigned char bytes[1 + 3 * sizeof(struct PackedRow)];
    } rowArea;
    union
    {
        SQLLEN align;
        unsigned char bytes[1 + 3 * sizeof(struct PackedTypesRow)];
    } typedRowArea;
    union
    {
        SQLLEN align;
        struct PackedCounters fields;
    } counterArea;
    unsigned char* const area = rowArea.bytes;
    unsigned char* const typedArea = typedRowArea.bytes;
    struct PackedRow* const sets = (struct PackedRow*)(area + 1);
    struct PackedTypesRow* const typedRows = (struct PackedTypesRow*)(typedArea + 1);
    struct PackedCounters* const counters = &counterArea.fields;
    DMWCHAR wide[8];
    const size_t wideUnits = ToWide(kWide, wide);
    const SQLLEN wideLength = (SQLLEN)(wideUnits * sizeof(DMWCHAR));
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    int i;
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return;
    }
    memset(area, 0, sizeof(rowArea.bytes));
    memset(counters, 0x5A, sizeof(*counters));
    counters->offset = 1;
    counters->operations[0] = SQL_PARAM_PROCEED;
    counters->operations[1] = SQL_PARAM_IGNORE;
    counters->operations[2] = SQL_PARAM_PROCEED;
    for (i = 0; i < 3; ++i)
    {
        sets[i].number = 10 + i;
        sets[i].numberIndicator = 0;
        sets[i].real = 1.5 * (i + 1);
        sets[i].realIndicator = (i == 2) ? SQL_NULL_DATA : 0;
        strcpy(sets[i].text, (i == 2) ? "three" : "one");
        sets[i].textLength = (i == 2) ? SQL_NTS : 3;
        memcpy(PACKED_AT(&sets[i], struct PackedRow, wide), wide, (size_t)wideLength);
        sets[i].wideLength = (i == 2) ? SQL_NULL_DATA : wideLength;
    }
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAM_BIND_TYPE, (SQLPOINTER)sizeof(struct PackedRow), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)3, 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAM_BIND_OFFSET_PTR, PACKED_AT(counters, struct PackedCounters, offset), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAM_OPERATION_PTR, PACKED_AT(counters, struct PackedCounters, operations), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAM_STATUS_PTR, PACKED_AT(counters, struct PackedCounters, statuses), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAMS_PROCESSED_PTR, PACKED_AT(counters, struct PackedCounters, count), 0);
    for (i = 0; i < 4; ++i)
        dm.BindParameter(stmt, (SQLUSMALLINT)(i + 1), SQL_PARAM_INPUT, kMembers[i].cType, kMembers[i].sqlType,
                         kMembers[i].size, 0, area + kMembers[i].value, kMembers[i].bufferLength,
                         (SQLLEN*)(area + kMembers[i].length));
    Expect("ECHO 4 over packed parameter rows", dm.ExecDirect(stmt, (SQLCHAR*)"ECHO 4", SQL_NTS), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    if (counters->statuses[0] != SQL_PARAM_SUCCESS || counters->statuses[1] != SQL_PARAM_UNUSED ||
        counters->statuses[2] != SQL_PARAM_SUCCESS || counters->count != 2)
        Fail("packed parameter rows", "statuses or count of sets");

    /* The two rows back into packed rows, moved by the same offset. */
    memset(area, 0x5A, sizeof(rowArea.bytes));
    memset(counters->statuses, 0x5A, sizeof(counters->statuses));
    counters->count = 99;
    dm.SetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)sizeof(struct PackedRow), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)3, 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, PACKED_AT(counters, struct PackedCounters, offset), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, PACKED_AT(counters, struct PackedCounters, statuses), 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, PACKED_AT(counters, struct PackedCounters, count), 0);
    for (i = 0; i < 4; ++i)
        dm.BindCol(stmt, (SQLUSMALLINT)(i + 1), kMembers[i].cType, area + kMembers[i].value, kMembers[i].bufferLength,
                   (SQLLEN*)(area + kMembers[i].length));
    Expect("SQLFetch into packed rows", dm.Fetch(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (counters->statuses[0] != SQL_ROW_SUCCESS || counters->statuses[1] != SQL_ROW_SUCCESS ||
        counters->statuses[2] != SQL_ROW_NOROW || counters->count != 2)
        Fail("packed rows fetched", "statuses or count of rows");
    for (i = 0; i < 2; ++i)
    {
        const char* const text = (i == 0) ? "one" : "three";
        if (sets[i].number != 10 + 2 * i || sets[i].numberIndicator != sizeof(SQLINTEGER) ||
            ((i == 0) ? (sets[i].real != 1.5 || sets[i].realIndicator != sizeof(SQLDOUBLE))
                      : sets[i].realIndicator != SQL_NULL_DATA) ||
            strcmp(sets[i].text, text) != 0 || sets[i].textLength != (SQLLEN)strlen(text) ||
            ((i == 0) ? (sets[i].wideLength != wideLength ||
                         memcmp(PACKED_AT(&sets[i], struct PackedRow, wide), wide,
                                (size_t)wideLength + sizeof(DMWCHAR)) != 0)
                      : sets[i].wideLength != SQL_NULL_DATA))
            Fail("packed rows fetched", text);
    }
    dm.FreeStmt(stmt, SQL_CLOSE);
    dm.FreeStmt(stmt, SQL_UNBIND);
    dm.FreeStmt(stmt, SQL_RESET_PARAMS);

    memset(typedArea, 0x5A, sizeof(typedRowArea.bytes));
    dm.SetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)sizeof(struct PackedTypesRow), 0);
    dm.BindCol(stmt, 13, SQL_C_SLONG, PACKED_AT(typedArea, struct PackedTypesRow, integer), 0,
               PACKED_LEN(typedArea, struct PackedTypesRow, integerIndicator));
    dm.BindCol(stmt, 14, SQL_C_SBIGINT, PACKED_AT(typedArea, struct PackedTypesRow, bigint), 0,
               PACKED_LEN(typedArea, struct PackedTypesRow, bigintIndicator));
    dm.BindCol(stmt, 22, SQL_C_TYPE_TIMESTAMP, PACKED_AT(typedArea, struct PackedTypesRow, timestamp), 0,
               PACKED_LEN(typedArea, struct PackedTypesRow, timestampIndicator));
    dm.BindCol(stmt, 2, SQL_C_CHAR, PACKED_AT(typedArea, struct PackedTypesRow, text), 15,
               PACKED_LEN(typedArea, struct PackedTypesRow, textLength));
    Expect("TYPES", dm.ExecDirect(stmt, (SQLCHAR*)"TYPES", SQL_NTS), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    Expect("SQLFetch of TYPES into packed rows", dm.Fetch(stmt), SQL_SUCCESS, SQL_HANDLE_STMT, stmt, NULL);
    if (counters->count != 3 || typedRows[0].integer != 2147483647 || typedRows[0].bigint != 9223372036854775807LL ||
        typedRows[0].timestamp.year != 2024 || typedRows[0].timestamp.fraction != 123000000 ||
        strcmp(typedRows[0].text, "varchar value") != 0 || typedRows[0].textLength != 13 ||
        typedRows[1].integer != 0 || typedRows[1].integerIndicator != sizeof(SQLINTEGER) ||
        typedRows[1].bigintIndicator != SQL_NULL_DATA || typedRows[1].timestampIndicator != SQL_NULL_DATA ||
        typedRows[1].textLength != SQL_NULL_DATA || typedRows[2].integer != -5 || typedRows[2].textLength != 0)
        Fail("TYPES fetched into packed rows", NULL);
    dm.FreeStmt(stmt, SQL_CLOSE);
    dm.FreeStmt(stmt, SQL_UNBIND);

    /* OUTPUT: an input, an output text and an input-output integer, the sum of both inputs. */
    memset(area, 0x5A, sizeof(rowArea.bytes));
    sets[0].number = 4;
    sets[0].numberIndicator = 0;
    memcpy(PACKED_AT(&sets[0], struct PackedRow, real), &sets[0].number, sizeof(SQLINTEGER));
    sets[0].realIndicator = 0;
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, (SQLPOINTER)1, 0);
    dm.SetStmtAttr(stmt, SQL_ATTR_PARAM_OPERATION_PTR, NULL, 0);
    dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, PACKED_AT(area, struct PackedRow, number),
                     0, PACKED_LEN(area, struct PackedRow, numberIndicator));
    dm.BindParameter(stmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, PACKED_AT(area, struct PackedRow, text),
                     10, PACKED_LEN(area, struct PackedRow, textLength));
    dm.BindParameter(stmt, 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                     PACKED_AT(area, struct PackedRow, real), 0, PACKED_LEN(area, struct PackedRow, realIndicator));
    Expect("OUTPUT over a packed row", dm.ExecDirect(stmt, (SQLCHAR*)"OUTPUT", SQL_NTS), SQL_SUCCESS,
           SQL_HANDLE_STMT, stmt, NULL);
    {
        SQLINTEGER sum = 0;
        memcpy(&sum, PACKED_AT(&sets[0], struct PackedRow, real), sizeof(sum));
        if (strcmp(sets[0].text, "out4") != 0 || sets[0].textLength != 4 || sum != 8 ||
            sets[0].realIndicator != sizeof(SQLINTEGER))
            Fail("output parameters of a packed row", NULL);
    }
    dm.FreeStmt(stmt, SQL_CLOSE);
    dm.FreeStmt(stmt, SQL_RESET_PARAMS);

    /* SQLGetData of LONG's wide text and binary, both cut, and its integer, into a packed row. */
    dm.SetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)1, 0);
    if (dm.ExecDirect(stmt, (SQLCHAR*)"LONG", SQL_NTS) != SQL_SUCCESS || dm.Fetch(stmt) != SQL_SUCCESS)
        Fail("LONG", FirstState(SQL_HANDLE_STMT, stmt));
    else if (dm.GetData(stmt, 2, SQL_C_WCHAR, PACKED_AT(&sets[0], struct PackedRow, wide), 3 * sizeof(DMWCHAR),
                        PACKED_LEN(&sets[0], struct PackedRow, wideLength)) != SQL_SUCCESS_WITH_INFO ||
             sets[0].wideLength != (SQLLEN)(((sizeof(DMWCHAR) == 2) ? 10 : 8) * sizeof(DMWCHAR)) ||
             dm.GetData(stmt, 3, SQL_C_BINARY, PACKED_AT(&sets[0], struct PackedRow, text), 9,
                        PACKED_LEN(&sets[0], struct PackedRow, textLength)) != SQL_SUCCESS_WITH_INFO ||
             sets[0].textLength != 20 || memcmp(sets[0].text, "\0\1\2\3\4\5\6\7\10", 9) != 0 ||
             dm.GetData(stmt, 4, SQL_C_SLONG, PACKED_AT(&sets[0], struct PackedRow, number), 0,
                        PACKED_LEN(&sets[0], struct PackedRow, numberIndicator)) != SQL_SUCCESS ||
             sets[0].numberIndicator != sizeof(SQLINTEGER) || sets[0].number != 42)
        Fail("SQLGetData into a packed row", FirstState(SQL_HANDLE_STMT, stmt));
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* The race of a disconnect against the calls of the connection's statements. */
#define RACE_WORKERS 2

static int executionsBegun = 0;
static int executionsEnded = 0;
static int recordsStartedAfresh = 0;
static pthread_mutex_t raceFailureLock = PTHREAD_MUTEX_INITIALIZER;
static char raceFailure[512];
static int raceFailed = 0;

struct RaceWorker
{
    SQLHSTMT stmt;
    unsigned seed;
    int* stop;
    int* running;
};

static void RaceFail(const char* what, SQLRETURN rc, const char* state)
{
    pthread_mutex_lock(&raceFailureLock);
    if (!raceFailure[0])
        snprintf(raceFailure, sizeof(raceFailure), "%s answered %d [%s]", what, (int)rc, state);
    pthread_mutex_unlock(&raceFailureLock);
    __atomic_store_n(&raceFailed, 1, __ATOMIC_SEQ_CST);
}

/* Success, no data, an invalid handle (the statement is gone), or HY010 with its record. An
 * execution starts the connection's records afresh: a record of the connection may be gone when
 * one ran between the call and the reading (begun and ended taken before the call). */
static int IsRaceAnswer(const char* what, SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, int begun, int ended)
{
    char state[6];
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA || rc == SQL_INVALID_HANDLE)
        return 1;
    snprintf(state, sizeof(state), "%s", FirstState(type, handle));
    if (rc == SQL_ERROR && strcmp(state, "HY010") == 0)
        return 1;
    if (rc == SQL_ERROR && !state[0] && type == SQL_HANDLE_DBC &&
        (begun != ended || __atomic_load_n(&executionsBegun, __ATOMIC_SEQ_CST) != begun))
    {
        __atomic_add_fetch(&recordsStartedAfresh, 1, __ATOMIC_SEQ_CST);
        return 1;
    }
    RaceFail(what, rc, state);
    return 0;
}

/* True to go on: the answer is one of the race's and the statement is still there. */
static int WorkerGoesOn(const char* what, SQLRETURN rc, SQLHSTMT stmt)
{
    return IsRaceAnswer(what, rc, SQL_HANDLE_STMT, stmt, 0, 0) && rc != SQL_INVALID_HANDLE;
}

/* Runs, fetches, reads and closes the statement until told to stop, its statement is gone, or
 * (now and then) it frees the statement itself. */
static void* RaceWorkerRun(void* argument)
{
    struct RaceWorker* worker = (struct RaceWorker*)argument;
    SQLRETURN rc;
    char name[64];
    SQLINTEGER age;
    SQLLEN length;
    while (!__atomic_load_n(worker->stop, __ATOMIC_SEQ_CST))
    {
        __atomic_add_fetch(&executionsBegun, 1, __ATOMIC_SEQ_CST);
        rc = dm.ExecDirect(worker->stmt, (SQLCHAR*)"SELECT NAME, AGE FROM STORE.PEOPLE", SQL_NTS);
        __atomic_add_fetch(&executionsEnded, 1, __ATOMIC_SEQ_CST);
        if (!WorkerGoesOn("SQLExecDirect", rc, worker->stmt))
            break;
        while ((rc = dm.Fetch(worker->stmt)) == SQL_SUCCESS)
        {
            if (!WorkerGoesOn("SQLGetData", dm.GetData(worker->stmt, 1, SQL_C_CHAR, name, sizeof(name), &length),
                              worker->stmt) ||
                !WorkerGoesOn("SQLGetData", dm.GetData(worker->stmt, 2, SQL_C_SLONG, &age, 0, &length), worker->stmt))
                break;
        }
        if (__atomic_load_n(&raceFailed, __ATOMIC_SEQ_CST) || !WorkerGoesOn("SQLFetch", rc, worker->stmt) ||
            !WorkerGoesOn("SQLFreeStmt", dm.FreeStmt(worker->stmt, SQL_CLOSE), worker->stmt))
            break;
        if (rand_r(&worker->seed) % 8 == 0)
        {
            WorkerGoesOn("SQLFreeHandle(SQL_HANDLE_STMT)", dm.FreeHandle(SQL_HANDLE_STMT, worker->stmt), worker->stmt);
            break;
        }
    }
    __atomic_sub_fetch(worker->running, 1, __ATOMIC_SEQ_CST);
    return NULL;
}

static void RaceWatchdog(int signal)
{
    static const char kText[] = "unixODBC: FAILED: a race round made no progress in 60 s\n";
    (void)signal;
    if (write(2, kText, sizeof(kText) - 1) < 0)
        _exit(3);
    _exit(3);
}

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

struct PinnedCall
{
    SQLHSTMT stmt;
    double start; /* written before isStarted */
    int isStarted;
    SQLRETURN rc;
};

/* A procedure call that sleeps in the store (Wait.ExecuteProcedure) for the whole race. */
static void* PinnedCallRun(void* argument)
{
    struct PinnedCall* pinned = (struct PinnedCall*)argument;
    pinned->start = Now();
    __atomic_store_n(&pinned->isStarted, 1, __ATOMIC_SEQ_CST);
    pinned->rc = dm.ExecDirect(pinned->stmt, (SQLCHAR*)"{CALL SALES.RESET}", SQL_NTS);
    return NULL;
}

/* Rounds on connections to the seeded store. A procedure call of one statement sleeps in the
 * store while two workers execute, fetch, read, close and now and then free statements of their
 * own, and this thread tries again and again to free the connection (refused, connected) and to
 * disconnect it (refused by the driver, a call runs inside a statement). Every answer is HY010
 * with its record; nothing crashes or waits for ever (the watchdog). Once the calls end, the
 * disconnect and the free succeed. A disconnect that succeeds between two calls of a worker is
 * tested without a manager (DirectLoad): unixODBC itself does not survive a statement call in
 * flight on another thread while a disconnect frees its statements. A fixed number of rounds,
 * however fast the machine runs them. */
static void RunRace(SQLHENV env, const char* seed, int roundsWanted)
{
    char text[4096];
    unsigned random = 20261215;
    int rounds = 0, refusals = 0;
    snprintf(text, sizeof(text), "DSN=VaravTest;UID=tester;PWD=secret;SEED=%s", seed);
    setenv("VARAV_TESTSTORE_SETTINGS", "Wait.ExecuteProcedure=500", 1);
    signal(SIGALRM, RaceWatchdog);
    while (rounds < roundsWanted && !__atomic_load_n(&raceFailed, __ATOMIC_SEQ_CST))
    {
        SQLHDBC dbc = SQL_NULL_HDBC;
        struct RaceWorker workers[RACE_WORKERS];
        pthread_t threads[RACE_WORKERS];
        pthread_t pinnedThread;
        struct PinnedCall pinned = {SQL_NULL_HSTMT, 0, 0, SQL_ERROR};
        int stop = 0, running = RACE_WORKERS, attempt, w;
        SQLRETURN rc;
        alarm(60);
        ++rounds;
        if (dm.AllocHandle(SQL_HANDLE_DBC, env, &dbc) != SQL_SUCCESS ||
            !SQL_SUCCEEDED(dm.DriverConnect(dbc, NULL, (SQLCHAR*)text, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)) ||
            dm.AllocHandle(SQL_HANDLE_STMT, dbc, &pinned.stmt) != SQL_SUCCESS)
        {
            Fail("race: connect", FirstState(SQL_HANDLE_DBC, dbc));
            return;
        }
        for (w = 0; w < RACE_WORKERS; ++w)
        {
            workers[w].seed = (unsigned)rand_r(&random);
            workers[w].stop = &stop;
            workers[w].running = &running;
            if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &workers[w].stmt) != SQL_SUCCESS)
            {
                Fail("race: statement", NULL);
                return;
            }
        }
        pthread_create(&pinnedThread, NULL, PinnedCallRun, &pinned);
        while (!__atomic_load_n(&pinned.isStarted, __ATOMIC_SEQ_CST))
            usleep(100);
        /* Ample time for the procedure call to be asleep in the store. */
        usleep(50000);
        for (w = 0; w < RACE_WORKERS; ++w)
            pthread_create(&threads[w], NULL, RaceWorkerRun, &workers[w]);
        for (attempt = 0; Now() < pinned.start + 0.25 && !__atomic_load_n(&raceFailed, __ATOMIC_SEQ_CST);
             ++attempt)
        {
            int begun = __atomic_load_n(&executionsBegun, __ATOMIC_SEQ_CST);
            int ended = __atomic_load_n(&executionsEnded, __ATOMIC_SEQ_CST);
            const char* what = (attempt % 2) ? "SQLDisconnect" : "SQLFreeHandle(SQL_HANDLE_DBC)";
            rc = (attempt % 2) ? dm.Disconnect(dbc) : dm.FreeHandle(SQL_HANDLE_DBC, dbc);
            if (rc != SQL_ERROR)
                RaceFail(what, rc, "while a call runs");
            else if (IsRaceAnswer(what, rc, SQL_HANDLE_DBC, dbc, begun, ended))
                ++refusals;
            usleep(rand_r(&random) % 300);
        }
        __atomic_store_n(&stop, 1, __ATOMIC_SEQ_CST);
        for (w = 0; w < RACE_WORKERS; ++w)
            pthread_join(threads[w], NULL);
        pthread_join(pinnedThread, NULL);
        if (!SQL_SUCCEEDED(pinned.rc) && pinned.rc != SQL_NO_DATA)
            RaceFail("the procedure call", pinned.rc, FirstState(SQL_HANDLE_STMT, pinned.stmt));
        if (__atomic_load_n(&raceFailed, __ATOMIC_SEQ_CST))
            break;
        if (dm.Disconnect(dbc) != SQL_SUCCESS)
            RaceFail("SQLDisconnect once the calls ended", SQL_ERROR, FirstState(SQL_HANDLE_DBC, dbc));
        else if (dm.FreeHandle(SQL_HANDLE_DBC, dbc) != SQL_SUCCESS)
            RaceFail("SQLFreeHandle(SQL_HANDLE_DBC) after the disconnect", SQL_ERROR,
                     FirstState(SQL_HANDLE_DBC, dbc));
    }
    alarm(0);
    if (raceFailure[0])
        Fail("race", raceFailure);
    printf("%s: race: %d rounds, %d calls on the connection refused with HY010 (%d records started afresh by "
           "an execution)\n",
           DM_NAME, rounds, refusals, recordsStartedAfresh);
}

/* The race of SQLCancel against an execution of another thread on the statement. The driver looks
 * up this key in the program when it starts: a thread whose value for it is a step channel sends
 * the name of each step point of the driver it passes there and waits for the answer, so that the
 * program holds a thread exactly where it wants it instead of waiting for time to pass. */
__attribute__((visibility("default"))) pthread_key_t Varav_stepKey;

/* As the driver lays out a step channel: its socket, then the text that begins every message. */
struct StepRecord
{
    int socket;
    char prefix[4];
};

/* A thread whose steps the program takes with HeldAt and HeldRelease. */
struct Held
{
    int harness;
    struct StepRecord record;
    pthread_t thread;
    void (*run)(void*);
    void* argument;
};

static void* HeldRun(void* argument)
{
    struct Held* held = (struct Held*)argument;
    pthread_setspecific(Varav_stepKey, &held->record);
    held->run(held->argument);
    pthread_setspecific(Varav_stepKey, NULL);
    /* No more steps: the program waiting for one learns it. The driver closes the socket itself
     * (-1) when the program went away first. */
    if (held->record.socket != -1)
        shutdown(held->record.socket, SHUT_WR);
    return NULL;
}

static void HeldStart(struct Held* held, void (*run)(void*), void* argument)
{
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    {
        fprintf(stderr, "%s: no socket pair for a held thread\n", DM_NAME);
        exit(2);
    }
    held->harness = ends[0];
    held->record.socket = ends[1];
    memcpy(held->record.prefix, "@t:", 4);
    held->run = run;
    held->argument = argument;
    pthread_create(&held->thread, NULL, HeldRun, held);
}

static void HeldRelease(struct Held* held)
{
    const char answer = 0;
    while (send(held->harness, &answer, 1, MSG_NOSIGNAL) == -1 && errno == EINTR)
        ;
}

/* Lets the thread through the step points before the one named (every one for NULL) and returns
 * 1 once it waits at that one; 0 when it returned first. */
static int HeldAt(struct Held* held, const char* step)
{
    for (;;)
    {
        char message[256];
        size_t length = 0;
        const char* colon;
        for (;;)
        {
            char c = 0;
            const ssize_t got = recv(held->harness, &c, 1, 0);
            if (got == -1 && errno == EINTR)
                continue;
            if (got != 1)
                return 0;
            if (c == '\0')
                break;
            if (length + 1 < sizeof(message))
                message[length++] = c;
        }
        message[length] = '\0';
        colon = strchr(message, ':');
        if (step && strcmp(colon ? colon + 1 : message, step) == 0)
            return 1;
        HeldRelease(held);
    }
}

/* Lets the thread through every later step point and waits for its end. */
static void HeldFinish(struct Held* held)
{
    HeldAt(held, NULL);
    pthread_join(held->thread, NULL);
    close(held->harness);
    if (held->record.socket != -1)
        close(held->record.socket);
}

/* Grouped by age: the group of the bound age divides by zero (22012) while the statement
 * executes; any other age runs. */
static const char kGroupedQuery[] =
    "SELECT AGE, SUM(10 / (AGE - ?)) FROM STORE.PEOPLE GROUP BY AGE ORDER BY AGE";
enum
{
    FAILING_AGE = 27,
    RUNNING_AGE = 30
};

/* The first record's SQLSTATE of the statement, or "" when it has none; and the number of
 * records. */
static int ReadStates(SQLHSTMT stmt, char* state)
{
    SQLCHAR text[512];
    SQLCHAR other[6];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    int count = 0;
    state[0] = '\0';
    while (count < 8 && SQL_SUCCEEDED(dm.GetDiagRec(SQL_HANDLE_STMT, stmt, (SQLSMALLINT)(count + 1),
                                                    count ? other : (SQLCHAR*)state, &native, text,
                                                    sizeof(text), &length)))
        ++count;
    return count;
}

struct HeldCall
{
    SQLHSTMT stmt;
    SQLRETURN rc;
    /* The call a cancel meets (not the cancel's own). */
    SQLRETURN (*call)(SQLHSTMT);
};

static void CallHeld(void* argument)
{
    struct HeldCall* call = (struct HeldCall*)argument;
    call->rc = call->call(call->stmt);
}

static void CancelHeld(void* argument)
{
    struct HeldCall* call = (struct HeldCall*)argument;
    call->rc = dm.Cancel(call->stmt);
}

/* How an execution and a cancel of another thread meet. */
enum Meeting
{
    /* The execution held at a step, the cancel arrived: the execution returns before the cancel
     * goes on; or one of the two goes on a number of turns before the other. */
    EXECUTION_RETURNS_FIRST,
    EXECUTION_GOES_ON_FIRST,
    CANCEL_GOES_ON_FIRST,
    /* The execution held at a step, the cancel arrived: the cancel returns before the execution
     * goes on. */
    CANCEL_RETURNS_FIRST,
    /* The cancel held once arrived while the execution runs on this thread. */
    CANCEL_ARRIVES_BEFORE,
    /* The cancel held once arrived, then the execution held at a step; the cancel returns before
     * the execution goes on. */
    CANCEL_MADE_BEFORE_RETURNS_FIRST
};

/* One execution of the prepared grouped query with the age given, met by a cancel as in_meeting
 * says, the execution held at in_heldAt; in_yields turns given up between the two threads'
 * releases. The cancel enters the manager only while the execution is inside the driver: unixODBC
 * does not guard its own records of a statement against SQLCancel beside another call of the
 * statement in the manager (it frees them twice). Returns the execution's answer, its first
 * state in out_state and the number of its records, once both calls have returned; -1 when a
 * thread was not held where it should have been. */
static int MeetCall(SQLHSTMT stmt, SQLRETURN (*met)(SQLHSTMT), enum Meeting meeting, const char* heldAt,
                    unsigned yields, SQLRETURN* out_execution, SQLRETURN* out_cancel, char* out_state)
{
    struct HeldCall execution = {stmt, SQL_INVALID_HANDLE, met};
    struct HeldCall cancel = {stmt, SQL_INVALID_HANDLE, NULL};
    struct Held executor, canceller;
    int isHeld = 1;
    if (meeting == CANCEL_ARRIVES_BEFORE)
    {
        HeldStart(&canceller, CancelHeld, &cancel);
        isHeld = HeldAt(&canceller, "CancelArrived");
        CallHeld(&execution);
        HeldRelease(&canceller);
        HeldFinish(&canceller);
    }
    else if (meeting == CANCEL_MADE_BEFORE_RETURNS_FIRST || meeting == CANCEL_RETURNS_FIRST)
    {
        const int isCancelFirst = (meeting == CANCEL_MADE_BEFORE_RETURNS_FIRST);
        if (isCancelFirst)
        {
            HeldStart(&canceller, CancelHeld, &cancel);
            isHeld = HeldAt(&canceller, "CancelArrived");
        }
        HeldStart(&executor, CallHeld, &execution);
        isHeld = HeldAt(&executor, heldAt) && isHeld;
        if (!isCancelFirst)
        {
            HeldStart(&canceller, CancelHeld, &cancel);
            isHeld = HeldAt(&canceller, "CancelArrived") && isHeld;
        }
        HeldRelease(&canceller);
        HeldFinish(&canceller);
        HeldRelease(&executor);
        HeldFinish(&executor);
    }
    else
    {
        HeldStart(&executor, CallHeld, &execution);
        isHeld = HeldAt(&executor, heldAt);
        HeldStart(&canceller, CancelHeld, &cancel);
        isHeld = HeldAt(&canceller, "CancelArrived") && isHeld;
        HeldRelease(meeting == CANCEL_GOES_ON_FIRST ? &canceller : &executor);
        if (meeting == EXECUTION_RETURNS_FIRST)
            HeldFinish(&executor);
        for (; yields > 0; --yields)
            sched_yield();
        HeldRelease(meeting == CANCEL_GOES_ON_FIRST ? &executor : &canceller);
        if (meeting != EXECUTION_RETURNS_FIRST)
            HeldFinish(&executor);
        HeldFinish(&canceller);
    }
    *out_execution = execution.rc;
    *out_cancel = cancel.rc;
    return isHeld ? ReadStates(stmt, out_state) : -1;
}

/* MeetCall with an execution of the statement. */
static int MeetExecution(SQLHSTMT stmt, enum Meeting meeting, const char* heldAt, unsigned yields,
                         SQLRETURN* out_execution, SQLRETURN* out_cancel, char* out_state)
{
    return MeetCall(stmt, dm.Execute, meeting, heldAt, yields, out_execution, out_cancel, out_state);
}

static SQLHSTMT PrepareGrouped(SQLHDBC dbc, SQLINTEGER* age)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS ||
        dm.Prepare(stmt, (SQLCHAR*)kGroupedQuery, SQL_NTS) != SQL_SUCCESS ||
        dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, age, 0, NULL) !=
            SQL_SUCCESS)
    {
        Fail("cancel race: preparing the grouped query", FirstState(SQL_HANDLE_STMT, stmt));
        return SQL_NULL_HSTMT;
    }
    return stmt;
}

/* A cancel that meets a failing execution through the manager. Held as it ends or has left the
 * statement while the cancel arrives, then each going on in turn (the cancel first only once the
 * execution has ended its cancelable work: the order is not forced before), the execution keeps
 * its 22012 record; so it does when the cancel arrived before it, going on once it returned or
 * while it is held as it begins or runs. A cancel that arrives while it is held as it begins, or
 * as its work runs, and returns first ends it with HY008. The cancel answers SQL_SUCCESS. */
static void CheckCancelMeetingAnExecution(SQLHDBC dbc)
{
    static const struct
    {
        const char* name;
        enum Meeting meeting;
        const char* heldAt;
        const char* state;
    } kCases[] = {
        {"the execution held as it ends and returning first", EXECUTION_RETURNS_FIRST, "CancelableWorkEnded",
         "22012"},
        {"the execution held as it ends, the cancel going on first", CANCEL_GOES_ON_FIRST,
         "CancelableWorkEnded", "22012"},
        {"the execution held once it left the statement, the cancel returning first", CANCEL_RETURNS_FIRST,
         "CallLeftHandle", "22012"},
        {"the execution held as it begins and returning first", EXECUTION_RETURNS_FIRST,
         "CancelableWorkBegins", "22012"},
        {"the cancel arriving before the execution", CANCEL_ARRIVES_BEFORE, NULL, "22012"},
        {"the cancel arriving before the execution, returning while it is held as it begins",
         CANCEL_MADE_BEFORE_RETURNS_FIRST, "CancelableWorkBegins", "22012"},
        {"the cancel arriving before the execution, returning while its work runs",
         CANCEL_MADE_BEFORE_RETURNS_FIRST, "CancelableWorkRuns", "22012"},
        {"the execution held as it begins, the cancel returning first", CANCEL_RETURNS_FIRST,
         "CancelableWorkBegins", "HY008"},
        {"the execution held as its work runs, the cancel returning first", CANCEL_RETURNS_FIRST,
         "CancelableWorkRuns", "HY008"},
    };
    SQLINTEGER age = FAILING_AGE;
    size_t i;
    for (i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i)
    {
        SQLRETURN execution, cancel;
        char state[6];
        char what[192];
        int records;
        SQLHSTMT stmt = PrepareGrouped(dbc, &age);
        if (stmt == SQL_NULL_HSTMT)
            return;
        snprintf(what, sizeof(what), "cancel meeting a failing SQLExecute, %s", kCases[i].name);
        records = MeetExecution(stmt, kCases[i].meeting, kCases[i].heldAt, 0, &execution, &cancel, state);
        if (records < 0)
            Fail(what, "a thread was not held where it should have been");
        else if (cancel != SQL_SUCCESS)
            Fail(what, "SQLCancel did not answer SQL_SUCCESS");
        else if (execution != SQL_ERROR || records != 1 || strcmp(state, kCases[i].state) != 0)
            Fail(what, "the execution's answer or record is not the one due");
        dm.FreeHandle(SQL_HANDLE_STMT, stmt);
    }
}

/* Whether the statement's first record is the manager's own rather than the driver's. */
static int IsManagerRecord(SQLHSTMT stmt)
{
    SQLCHAR state[6];
    SQLCHAR text[512];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    return SQL_SUCCEEDED(dm.GetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, text, sizeof(text), &length)) &&
           strstr((const char*)text, "[Driver Manager]") != NULL;
}

/* The value of the grouped query's parameter sent at execution, and the calls of the need-data
 * phase that a cancel meets. */
static SQLINTEGER neededAge = RUNNING_AGE;

static SQLRETURN AskForValue(SQLHSTMT stmt)
{
    SQLPOINTER token = NULL;
    return dm.ParamData(stmt, &token);
}

static SQLRETURN SendValue(SQLHSTMT stmt)
{
    return dm.PutData(stmt, &neededAge, 0);
}

/* A cancel that meets, through the manager, a call that leads into a need-data phase or goes on
 * in it: SQLExecute that awaits the value, SQLParamData that asks for it, SQLPutData that sends it.
 * Held before its work is done, the cancel returning first, the call ends with HY008. Held once its
 * work ended, once it let other calls into the statement or once it left it, or returning before
 * the cancel goes on from any step, the call answers as it would have and the phase ends: the next
 * SQLParamData is a sequence error (HY010). The statement then runs again. */
static void CheckCancelMeetingNeedData(SQLHDBC dbc)
{
    static const struct
    {
        const char* heldAt;
        enum Meeting meeting;
        const char* name;
        int isWorkStopped;
    } kMeetings[] = {
        {"CancelableWorkBegins", CANCEL_RETURNS_FIRST, "the cancel returning first", 1},
        {"CancelableWorkBegins", EXECUTION_RETURNS_FIRST, "the call returning first", 0},
        {"CancelableWorkRuns", CANCEL_RETURNS_FIRST, "the cancel returning first", 1},
        {"CancelableWorkRuns", EXECUTION_RETURNS_FIRST, "the call returning first", 0},
        {"CancelableWorkEnded", CANCEL_RETURNS_FIRST, "the cancel returning first", 0},
        {"CancelableWorkEnded", EXECUTION_RETURNS_FIRST, "the call returning first", 0},
        {"CallLeavingHandle", CANCEL_RETURNS_FIRST, "the cancel returning first", 0},
        {"CallLeavingHandle", EXECUTION_RETURNS_FIRST, "the call returning first", 0},
        {"CallLeftHandle", CANCEL_RETURNS_FIRST, "the cancel returning first", 0},
        {"CallLeftHandle", EXECUTION_RETURNS_FIRST, "the call returning first", 0},
    };
    /* Each call after the ones before it in the list, which lead the statement to where it is
     * made. */
    const struct
    {
        const char* name;
        SQLRETURN (*call)(SQLHSTMT);
        SQLRETURN answer;
    } calls[] = {
        {"SQLExecute that awaits the value", dm.Execute, SQL_NEED_DATA},
        {"SQLParamData that asks for the value", AskForValue, SQL_NEED_DATA},
        {"SQLPutData of the value", SendValue, SQL_SUCCESS},
    };
    SQLINTEGER age = RUNNING_AGE;
    size_t c, m, b;
    for (c = 0; c < sizeof(calls) / sizeof(calls[0]); ++c)
    {
        for (m = 0; m < sizeof(kMeetings) / sizeof(kMeetings[0]); ++m)
        {
            SQLRETURN rc, cancel;
            char state[6];
            char what[256];
            int records;
            SQLLEN length = SQL_DATA_AT_EXEC;
            SQLHSTMT stmt = PrepareGrouped(dbc, &age);
            if (stmt == SQL_NULL_HSTMT)
                return;
            snprintf(what, sizeof(what), "cancel meeting %s, held at %s, %s", calls[c].name,
                     kMeetings[m].heldAt, kMeetings[m].name);
            if (dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &neededAge, 0,
                                 &length) != SQL_SUCCESS)
                Fail(what, "binding the value sent at execution");
            for (b = 0; b < c; ++b)
                if (calls[b].call(stmt) != calls[b].answer)
                    Fail(what, "a call before the one met did not answer as due");
            records = MeetCall(stmt, calls[c].call, kMeetings[m].meeting, kMeetings[m].heldAt, 0, &rc,
                               &cancel, state);
            if (records < 0)
                Fail(what, "a thread was not held where it should have been");
            else if (cancel != SQL_SUCCESS)
                Fail(what, "SQLCancel did not answer SQL_SUCCESS");
            else if (kMeetings[m].isWorkStopped
                         ? (rc != SQL_ERROR || records != 1 || strcmp(state, "HY008") != 0)
                         : (rc != calls[c].answer || records != 0))
                Fail(what, "the call's answer or records are not the ones due");
            else if (AskForValue(stmt) != SQL_ERROR || ReadStates(stmt, state) != 1 ||
                     strcmp(state, "HY010") != 0)
                Fail(what, "the need-data phase went on after the cancel");
            length = 0;
            rc = dm.FreeStmt(stmt, SQL_CLOSE);
            if (rc == SQL_ERROR && IsManagerRecord(stmt))
            {
                /* unixODBC keeps a need-data state of its own: a cancel that passed it while
                 * SQLParamData was inside the driver set it back, and the call's return set it
                 * again. A cancel with no call on the statement ends it there; the driver, which
                 * has none left, must have let the close through. */
                if (dm.Cancel(stmt) != SQL_SUCCESS)
                    Fail(what, "SQLCancel with no call on the statement did not answer SQL_SUCCESS");
                rc = dm.FreeStmt(stmt, SQL_CLOSE);
            }
            if (rc != SQL_SUCCESS || dm.Execute(stmt) != SQL_SUCCESS || dm.Fetch(stmt) != SQL_SUCCESS)
                Fail(what, "the statement did not run again");
            dm.FreeHandle(SQL_HANDLE_STMT, stmt);
        }
    }
}

/* The grouped query's rows as text (values joined by '|', rows by ';', NULL as "-"), read to the
 * end; the cursor closes. 0 when a call failed. */
static int ReadGroupedRows(SQLHSTMT stmt, char* rows, size_t size)
{
    SQLRETURN rc;
    rows[0] = '\0';
    while ((rc = dm.Fetch(stmt)) == SQL_SUCCESS)
    {
        SQLUSMALLINT c;
        for (c = 1; c <= 2; ++c)
        {
            char value[64];
            SQLLEN indicator = 0;
            if (dm.GetData(stmt, c, SQL_C_CHAR, value, sizeof(value), &indicator) != SQL_SUCCESS)
                return 0;
            snprintf(rows + strlen(rows), size - strlen(rows), "%s%s", c == 1 ? "" : "|",
                     indicator == SQL_NULL_DATA ? "-" : value);
        }
        snprintf(rows + strlen(rows), size - strlen(rows), ";");
    }
    return rc == SQL_NO_DATA && dm.FreeStmt(stmt, SQL_CLOSE) == SQL_SUCCESS;
}

/* One piece of the age sent as text, the last one, and the pieces a thread sends: the piece
 * before, then the call that follows it. */
static SQLRETURN PutPiece(SQLHSTMT stmt, const char* piece)
{
    return dm.PutData(stmt, (SQLPOINTER)piece, 1);
}

static SQLRETURN SendLastPiece(SQLHSTMT stmt)
{
    return PutPiece(stmt, "0");
}

struct Pieces
{
    SQLHSTMT stmt;
    const char* pieceBefore;
    SQLRETURN (*next)(SQLHSTMT);
    SQLRETURN pieceRc, nextRc;
};

static void SendPieces(void* argument)
{
    struct Pieces* pieces = (struct Pieces*)argument;
    pieces->pieceRc = PutPiece(pieces->stmt, pieces->pieceBefore);
    pieces->nextRc = pieces->next(pieces->stmt);
}

/* The age sent at execution as text in pieces ("3", then "0"), through the manager. One
 * SQLPutData has left the statement when a cancel arrives; the call that follows it (the next
 * piece, or the SQLParamData that would run the execution) enters after the cancel and is held at
 * each of its steps while the cancel returns, or returns before the cancel goes on. The cancel ends
 * the need-data phase all the same: the call ends with HY008 where its work is not done, else
 * answers SQL_SUCCESS; the next SQLParamData is a sequence error (HY010). A cancel made then, with
 * nothing running, does not stop the next execution, which takes its pieces and gives the rows of
 * the age bound as a number. */
static void CheckCancelBetweenPieces(SQLHDBC dbc)
{
    static const struct
    {
        const char* heldAt;
        enum Meeting meeting;
        int isWorkStopped;
    } kMeetings[] = {
        {"CancelableWorkBegins", CANCEL_RETURNS_FIRST, 1}, {"CancelableWorkRuns", CANCEL_RETURNS_FIRST, 1},
        {"CancelableWorkEnded", CANCEL_RETURNS_FIRST, 0},  {"CallLeavingHandle", CANCEL_RETURNS_FIRST, 0},
        {"CallLeftHandle", CANCEL_RETURNS_FIRST, 0},       {NULL, EXECUTION_RETURNS_FIRST, 0},
    };
    static const struct
    {
        const char* name;
        /* Pieces sent before the one the thread sends. */
        int piecesBefore;
        const char* pieceBefore;
        SQLRETURN (*next)(SQLHSTMT);
        /* The call runs the execution when the cancel does not stop its work. */
        int isRunningTheExecution;
    } kCalls[] = {
        {"the next piece", 0, "3", SendLastPiece, 0},
        {"SQLParamData that would run the execution", 1, "0", AskForValue, 1},
    };
    SQLINTEGER age = RUNNING_AGE;
    char expected[512], rows[512];
    size_t c, m;
    SQLHSTMT stmt = PrepareGrouped(dbc, &age);
    if (stmt == SQL_NULL_HSTMT)
        return;
    if (dm.Execute(stmt) != SQL_SUCCESS || !ReadGroupedRows(stmt, expected, sizeof(expected)) || !expected[0])
        Fail("cancel between pieces", "the grouped query gave no rows");
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
    for (c = 0; c < sizeof(kCalls) / sizeof(kCalls[0]); ++c)
    {
        for (m = 0; m < sizeof(kMeetings) / sizeof(kMeetings[0]); ++m)
        {
            struct Pieces pieces;
            struct HeldCall cancel;
            struct Held sender, canceller;
            char what[256];
            char state[6];
            int records, isHeld;
            SQLRETURN rc;
            SQLLEN length = SQL_DATA_AT_EXEC;
            if (kCalls[c].isRunningTheExecution && !kMeetings[m].isWorkStopped)
                continue;
            snprintf(what, sizeof(what), "cancel between pieces, meeting %s held at %s", kCalls[c].name,
                     kMeetings[m].heldAt ? kMeetings[m].heldAt : "none");
            stmt = PrepareGrouped(dbc, &age);
            if (stmt == SQL_NULL_HSTMT)
                return;
            if (dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, &age, 0, &length) !=
                    SQL_SUCCESS ||
                dm.Execute(stmt) != SQL_NEED_DATA || AskForValue(stmt) != SQL_NEED_DATA ||
                (kCalls[c].piecesBefore && PutPiece(stmt, "3") != SQL_SUCCESS))
                Fail(what, "the need-data phase did not begin as due");
            pieces.stmt = stmt;
            pieces.pieceBefore = kCalls[c].pieceBefore;
            pieces.next = kCalls[c].next;
            pieces.pieceRc = pieces.nextRc = SQL_INVALID_HANDLE;
            cancel.stmt = stmt;
            cancel.rc = SQL_INVALID_HANDLE;
            cancel.call = NULL;
            /* The cancel enters the manager while the piece before is inside the driver. */
            HeldStart(&sender, SendPieces, &pieces);
            isHeld = HeldAt(&sender, "CallLeftHandle");
            HeldStart(&canceller, CancelHeld, &cancel);
            isHeld = HeldAt(&canceller, "CancelArrived") && isHeld;
            HeldRelease(&sender);
            if (kMeetings[m].meeting == EXECUTION_RETURNS_FIRST)
            {
                HeldFinish(&sender);
                HeldRelease(&canceller);
                HeldFinish(&canceller);
            }
            else
            {
                isHeld = HeldAt(&sender, kMeetings[m].heldAt) && isHeld;
                HeldRelease(&canceller);
                HeldFinish(&canceller);
                HeldRelease(&sender);
                HeldFinish(&sender);
            }
            records = ReadStates(stmt, state);
            if (!isHeld)
                Fail(what, "a thread was not held where it should have been");
            else if (pieces.pieceRc != SQL_SUCCESS || cancel.rc != SQL_SUCCESS)
                Fail(what, "the piece before or SQLCancel did not answer SQL_SUCCESS");
            else if (kMeetings[m].isWorkStopped
                         ? (pieces.nextRc != SQL_ERROR || records != 1 || strcmp(state, "HY008") != 0)
                         : (pieces.nextRc != SQL_SUCCESS || records != 0))
                Fail(what, "the call's answer or records are not the ones due");
            else if (AskForValue(stmt) != SQL_ERROR || ReadStates(stmt, state) != 1 ||
                     strcmp(state, "HY010") != 0)
                Fail(what, "the need-data phase went on after the cancel");
            /* The manager may answer the SQLParamData above itself: the driver, which has no
             * need-data phase left, lets the close through. */
            rc = dm.FreeStmt(stmt, SQL_CLOSE);
            if (rc == SQL_ERROR && IsManagerRecord(stmt))
            {
                /* unixODBC's own need-data state, set again by a call's return after the cancel
                 * passed it (above): a cancel with no call on the statement ends it there. */
                if (dm.Cancel(stmt) != SQL_SUCCESS)
                    Fail(what, "SQLCancel with no call on the statement did not answer SQL_SUCCESS");
                rc = dm.FreeStmt(stmt, SQL_CLOSE);
            }
            if (rc != SQL_SUCCESS)
                Fail(what, "the statement did not close: its need-data phase went on in the driver");
            /* A cancel with nothing running leaves the next execution alone. */
            if (dm.Cancel(stmt) != SQL_SUCCESS || dm.Execute(stmt) != SQL_NEED_DATA ||
                AskForValue(stmt) != SQL_NEED_DATA || PutPiece(stmt, "3") != SQL_SUCCESS ||
                PutPiece(stmt, "0") != SQL_SUCCESS || AskForValue(stmt) != SQL_SUCCESS ||
                !ReadGroupedRows(stmt, rows, sizeof(rows)))
                Fail(what, "the statement did not run again");
            else if (strcmp(rows, expected) != 0)
                Fail(what, "the statement run again gave other rows");
            dm.FreeHandle(SQL_HANDLE_STMT, stmt);
        }
    }
}

/* Rounds of one statement: each execution, failing or running at random, is met by a cancel as
 * it begins, as its work runs, as it ends or once it left the statement, and the two go on in a
 * random order (one returning first, or a random number of turns apart). */
struct CancelPair
{
    SQLHSTMT stmt;
    SQLINTEGER age;
    unsigned seed;
    int rounds;
    int failed, cancelled, succeeded;
    char failure[192];
};

static void* PairRun(void* argument)
{
    struct CancelPair* pair = (struct CancelPair*)argument;
    int i;
    for (i = 0; i < pair->rounds && !pair->failure[0]; ++i)
    {
        const unsigned choice = (unsigned)rand_r(&pair->seed);
        const int isFailing = choice % 2;
        static const char* const kSteps[] = {"CancelableWorkBegins", "CancelableWorkRuns",
                                             "CancelableWorkEnded", "CallLeftHandle"};
        const enum Meeting meeting = (enum Meeting)((choice / 2) % 4);
        const char* heldAt = kSteps[(choice / 8) % 4];
        SQLRETURN execution, cancel;
        char state[6];
        int records;
        alarm(60);
        pair->age = isFailing ? FAILING_AGE : RUNNING_AGE;
        records = MeetExecution(pair->stmt, meeting, heldAt, (choice / 32) % 64, &execution, &cancel, state);
        if (records < 0)
            snprintf(pair->failure, sizeof(pair->failure), "a thread was not held at %s", heldAt);
        else if (cancel != SQL_SUCCESS)
            snprintf(pair->failure, sizeof(pair->failure), "SQLCancel answered %d", (int)cancel);
        else if (execution == SQL_ERROR && records == 1 && strcmp(state, "HY008") == 0)
            ++pair->cancelled;
        else if (execution == SQL_ERROR && isFailing && records == 1 && strcmp(state, "22012") == 0)
            ++pair->failed;
        else if (execution == SQL_SUCCESS && !isFailing && records == 0)
            ++pair->succeeded;
        else
            snprintf(pair->failure, sizeof(pair->failure),
                     "SQLExecute of age %d (held at %s) answered %d with %d records [%s]", (int)pair->age,
                     heldAt, (int)execution, records, state);
        if (execution == SQL_SUCCESS && dm.FreeStmt(pair->stmt, SQL_CLOSE) != SQL_SUCCESS)
            snprintf(pair->failure, sizeof(pair->failure), "SQLFreeStmt(SQL_CLOSE) failed");
    }
    return NULL;
}

#define CANCEL_PAIRS 3

/* Three statements of one connection to the seeded store, each on a thread of its own, run rounds
 * of executions met by cancels (above) through the manager, side by side. Every execution ends
 * with its own answer and records (22012 for a failing one, a cursor for a running one) or with
 * HY008 when the cancel stopped it; every cancel answers SQL_SUCCESS. A fixed number of rounds,
 * however fast the machine runs them; the watchdog ends one that hangs. */
static void RunCancelRace(SQLHENV env, const char* seed, int rounds)
{
    char text[4096];
    SQLHDBC dbc = SQL_NULL_HDBC;
    struct CancelPair pairs[CANCEL_PAIRS];
    pthread_t threads[CANCEL_PAIRS];
    int failed = 0, cancelled = 0, succeeded = 0;
    int p;
    snprintf(text, sizeof(text), "DSN=VaravTest;UID=tester;PWD=secret;SEED=%s", seed);
    signal(SIGALRM, RaceWatchdog);
    alarm(60);
    if (dm.AllocHandle(SQL_HANDLE_DBC, env, &dbc) != SQL_SUCCESS ||
        !SQL_SUCCEEDED(
            dm.DriverConnect(dbc, NULL, (SQLCHAR*)text, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)))
    {
        Fail("cancel race: connect", FirstState(SQL_HANDLE_DBC, dbc));
        return;
    }
    CheckCancelMeetingAnExecution(dbc);
    CheckCancelMeetingNeedData(dbc);
    CheckCancelBetweenPieces(dbc);
    memset(pairs, 0, sizeof(pairs));
    for (p = 0; p < CANCEL_PAIRS; ++p)
    {
        pairs[p].age = RUNNING_AGE;
        pairs[p].stmt = PrepareGrouped(dbc, &pairs[p].age);
        if (pairs[p].stmt == SQL_NULL_HSTMT)
            return;
        pairs[p].seed = 20261215u + (unsigned)p * 7u;
        pairs[p].rounds = rounds;
    }
    for (p = 0; p < CANCEL_PAIRS; ++p)
        pthread_create(&threads[p], NULL, PairRun, &pairs[p]);
    for (p = 0; p < CANCEL_PAIRS; ++p)
    {
        pthread_join(threads[p], NULL);
        if (pairs[p].failure[0])
            Fail("cancel race", pairs[p].failure);
        failed += pairs[p].failed;
        cancelled += pairs[p].cancelled;
        succeeded += pairs[p].succeeded;
        dm.FreeHandle(SQL_HANDLE_STMT, pairs[p].stmt);
    }
    alarm(0);
    if (!failures && failed + cancelled + succeeded != CANCEL_PAIRS * rounds)
        Fail("cancel race", "rounds missing");
    if (dm.Disconnect(dbc) != SQL_SUCCESS)
        Fail("cancel race: disconnect", FirstState(SQL_HANDLE_DBC, dbc));
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
    printf("%s: cancel race: %d executions failed with 22012, %d cancelled, %d ran\n", DM_NAME, failed,
           cancelled, succeeded);
}

/* The first value of a one-row query, as text ("" when it fails). */
static void QueryText(SQLHDBC dbc, const char* sql, char* out, SQLLEN size)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLLEN indicator = 0;
    out[0] = '\0';
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return;
    }
    if (dm.ExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS) != SQL_SUCCESS || dm.Fetch(stmt) != SQL_SUCCESS ||
        dm.GetData(stmt, 1, SQL_C_CHAR, out, size, &indicator) != SQL_SUCCESS)
    {
        Fail(sql, FirstState(SQL_HANDLE_STMT, stmt));
        out[0] = '\0';
    }
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
}

/* A connection to the store seeded with VARAV_TEST_SEED, the keys after the seed; SQL_NULL_HDBC
 * (and a failure named by what) when it cannot be made. */
static SQLHDBC ConnectSeeded(SQLHENV env, const char* keys, const char* what)
{
    const char* seed = getenv("VARAV_TEST_SEED");
    SQLHDBC dbc = SQL_NULL_HDBC;
    char connection[4096];
    if (!seed)
    {
        Fail(what, "VARAV_TEST_SEED is not set");
        return SQL_NULL_HDBC;
    }
    if (dm.AllocHandle(SQL_HANDLE_DBC, env, &dbc) != SQL_SUCCESS)
    {
        Fail("allocation", NULL);
        return SQL_NULL_HDBC;
    }
    snprintf(connection, sizeof(connection),
             "DRIVER={VaravTestDriver};SERVER=s;UID=tester;PWD=secret;SEED=%s%s", seed, keys);
    if (!SQL_SUCCEEDED(dm.DriverConnect(dbc, NULL, (SQLCHAR*)connection, SQL_NTS, NULL, 0, NULL,
                                        SQL_DRIVER_NOPROMPT)))
    {
        Fail("seeded connect", FirstState(SQL_HANDLE_DBC, dbc));
        dm.FreeHandle(SQL_HANDLE_DBC, dbc);
        return SQL_NULL_HDBC;
    }
    return dbc;
}

/* On a seeded store whose connection string names the database ("connection.22"), the current
 * catalog an application sets holds for the connection's later statements: DATABASE() and the
 * attribute answer it, not the connection string's name again. */
static void CheckCurrentCatalog(SQLHENV env)
{
    static const char* const kSteps[] = {"FIRST", "OTHER", "THIRD"};
    DMWCHAR wide[16];
    SQLHDBC dbc = ConnectSeeded(env, ";connection.22=FIRST", "current catalog");
    char answer[64];
    SQLINTEGER length = 0;
    size_t i;
    if (SQL_NULL_HDBC == dbc)
        return;
    for (i = 0; i < sizeof(kSteps) / sizeof(kSteps[0]); ++i)
    {
        /* The last step is set wide. iODBC never frees the wide copy it makes of an ANSI attribute
         * text (a leak the sanitizers report), so there every step is. */
#ifdef VARAV_DM_IODBC
        const int setWide = 1;
#else
        const int setWide = (i + 1 == sizeof(kSteps) / sizeof(kSteps[0]));
#endif
        if (i > 0)
            Expect("SQLSetConnectAttr(SQL_ATTR_CURRENT_CATALOG)",
                   setWide ? dm.SetConnectAttrW(dbc, SQL_ATTR_CURRENT_CATALOG, Wide(kSteps[i], wide), SQL_NTS)
                           : dm.SetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, (SQLPOINTER)kSteps[i], SQL_NTS),
                   SQL_SUCCESS, SQL_HANDLE_DBC, dbc, NULL);
        /* Twice: the statement after the first must not bring the connection string's name back. */
        QueryText(dbc, "SELECT {fn DATABASE()}", answer, sizeof(answer));
        if (strcmp(answer, kSteps[i]) != 0)
            Fail("DATABASE() after setting the current catalog", answer);
        QueryText(dbc, "SELECT {fn DATABASE()}", answer, sizeof(answer));
        if (strcmp(answer, kSteps[i]) != 0)
            Fail("DATABASE() at the next statement", answer);
        answer[0] = '\0';
        if (!SQL_SUCCEEDED(
                dm.GetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, answer, sizeof(answer), &length)) ||
            strcmp(answer, kSteps[i]) != 0)
            Fail("SQLGetConnectAttr(SQL_ATTR_CURRENT_CATALOG)", answer);
        printf("%s: current catalog [%s]\n", DM_NAME, answer);
    }
    if (dm.Disconnect(dbc) != SQL_SUCCESS)
        Fail("disconnect of the seeded connection", NULL);
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
}

/* Runs the text on a statement of its own; false (and a failure) when it fails. */
static int RunText(SQLHDBC dbc, const char* sql)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    int done = 0;
    if (dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt) != SQL_SUCCESS)
    {
        Fail("statement allocation", NULL);
        return 0;
    }
    done = SQL_SUCCEEDED(dm.ExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS));
    if (!done)
        Fail(sql, FirstState(SQL_HANDLE_STMT, stmt));
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
    return done;
}

/* Wide text sent at execution in pieces of 3 bytes, which cut the manager's code units (and,
 * with 2-byte units, a surrogate pair), bound as SQL_WLONGVARCHAR into a narrow and a wide column
 * of the seeded store: stored as sent, its column size counting characters ("é😀ab" fits a size
 * of 4), and refused with 22001 one character over the size, nothing stored. */
static void CheckValuesSentAtExecution(SQLHENV env)
{
    static const uint32_t kCharacters[] = {0xE9, 0x1F600, 'a', 'b'};
    static const char kUtf8[] = "\xC3\xA9\xF0\x9F\x98\x80"
                                "ab";
    static const char* const kColumns[] = {"V", "W"};
    DMWCHAR text[8];
    size_t units = 0;
    SQLHDBC dbc = SQL_NULL_HDBC;
    size_t i;
    int key = 0;
    for (i = 0; i < sizeof(kCharacters) / sizeof(kCharacters[0]); ++i)
    {
        if (sizeof(DMWCHAR) == 2 && kCharacters[i] >= 0x10000)
        {
            text[units++] = (DMWCHAR)(0xD800 + ((kCharacters[i] - 0x10000) >> 10));
            text[units++] = (DMWCHAR)(0xDC00 + ((kCharacters[i] - 0x10000) & 0x3FF));
        }
        else
            text[units++] = (DMWCHAR)kCharacters[i];
    }
    dbc = ConnectSeeded(env, "", "values sent at execution");
    if (SQL_NULL_HDBC == dbc)
        return;
    if (RunText(dbc, "CREATE TABLE G (K INTEGER, V VARCHAR(10), W WVARCHAR(10))"))
    {
        for (i = 0; i < 4; ++i)
        {
            const char* column = kColumns[i % 2];
            const SQLULEN size = (i < 2) ? 4 : 3;
            const size_t bytes = units * sizeof(DMWCHAR);
            SQLHSTMT stmt = SQL_NULL_HSTMT;
            SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(0);
            SQLPOINTER token = NULL;
            SQLRETURN rc;
            size_t at;
            char sql[128];
            char what[64];
            char stored[64];
            snprintf(what, sizeof(what), "wide text sent at execution into %s, size %u", column,
                     (unsigned)size);
            snprintf(sql, sizeof(sql), "INSERT INTO G (K, %s) VALUES (%d, ?)", column, ++key);
            dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
            dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WLONGVARCHAR, size, 0, (SQLPOINTER)1,
                             0, &atExecution);
            rc = dm.ExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS);
            if (rc == SQL_NEED_DATA)
                rc = dm.ParamData(stmt, &token);
            for (at = 0; rc == SQL_NEED_DATA && at < bytes; at += 3)
            {
                const SQLRETURN put =
                    dm.PutData(stmt, (char*)text + at, (SQLLEN)((bytes - at < 3) ? bytes - at : 3));
                if (!SQL_SUCCEEDED(put))
                    rc = put;
            }
            if (rc == SQL_NEED_DATA)
                rc = dm.ParamData(stmt, &token);
            if (size == 4 && rc != SQL_SUCCESS)
                Fail(what, FirstState(SQL_HANDLE_STMT, stmt));
            else if (size == 3 &&
                     (rc != SQL_ERROR || strcmp(FirstState(SQL_HANDLE_STMT, stmt), "22001") != 0))
                Fail(what, "not refused with 22001");
            dm.FreeHandle(SQL_HANDLE_STMT, stmt);
            snprintf(sql, sizeof(sql), "SELECT COUNT(*) FROM G WHERE K = %d", key);
            QueryText(dbc, sql, stored, sizeof(stored));
            if (strcmp(stored, (size == 4) ? "1" : "0") != 0)
                Fail(what, "rows stored");
            if (size == 4)
            {
                snprintf(sql, sizeof(sql), "SELECT %s FROM G WHERE K = %d", column, key);
                QueryText(dbc, sql, stored, sizeof(stored));
                if (strcmp(stored, kUtf8) != 0)
                    Fail(what, stored);
            }
        }
    }
    if (dm.Disconnect(dbc) != SQL_SUCCESS)
        Fail("disconnect of the seeded connection", NULL);
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
}

/* The digits of narrow or wide text as ASCII, code unit by code unit. */
static void UnitsToAscii(const unsigned char* in, size_t units, size_t unit, char* out)
{
    size_t i;
    for (i = 0; i < units; ++i)
        out[i] = (char)in[i * unit];
    out[units] = '\0';
}

/* Numbers read as text with SQLGetData on the seeded store, narrow and wide, at every buffer
 * length up to one that holds the whole text: below the room the whole digits need (with the
 * sign and a double's exponent, not a decimal's point; kValues' firstPart characters and the
 * terminator) the first call fails with 22003, again when retried, as a bound column of the same
 * length fails; from there on the parts, each but the last filling the buffer with 01004 and the
 * length still to come, join to the whole text, and SQL_NO_DATA follows. A decimal below 1 is
 * written without a zero before its point, so it has no whole digit. */
static void CheckNumberText(SQLHENV env)
{
    static const struct
    {
        const char* value;
        const char* text;
        size_t firstPart;
    } kValues[] = {
        {"CAST(12345 AS INTEGER)", "12345", 5},
        {"CAST(-12345 AS INTEGER)", "-12345", 6},
        {"CAST(32000 AS SMALLINT)", "32000", 5},
        {"CAST(0 AS INTEGER)", "0", 1},
        {"CAST(12345.67 AS DECIMAL(10,2))", "12345.67", 5},
        {"CAST(-1.5 AS DECIMAL(3,1))", "-1.5", 2},
        {"CAST(12.5 AS DECIMAL(3,1))", "12.5", 2},
        {"CAST(-12.5 AS DECIMAL(3,1))", "-12.5", 3},
        {"CAST(-0.5 AS DECIMAL(2,1))", "-.5", 1},
        {"CAST(12.5 AS DOUBLE)", "12.5", 2},
        {"CAST(1.0E300 AS DOUBLE)", "1e+300", 6},
        {"CAST(-1.5E30 AS REAL)", "-1.5e+030", 7},
    };
    static const SQLSMALLINT kTypes[] = {SQL_C_CHAR, SQL_C_WCHAR};
    SQLHDBC dbc = ConnectSeeded(env, "", "number text");
    size_t v;
    size_t t;
    int refusals = 0;
    int reads = 0;
    if (SQL_NULL_HDBC == dbc)
        return;
    for (v = 0; v < sizeof(kValues) / sizeof(kValues[0]); ++v)
    {
        for (t = 0; t < 2; ++t)
        {
            const SQLSMALLINT cType = kTypes[t];
            const size_t unit = (SQL_C_WCHAR == cType) ? sizeof(DMWCHAR) : 1;
            const size_t total = strlen(kValues[v].text);
            SQLHSTMT read = SQL_NULL_HSTMT;
            SQLHSTMT bound = SQL_NULL_HSTMT;
            SQLLEN bufferLength;
            char sql[128];
            snprintf(sql, sizeof(sql), "SELECT %s FROM DEPTS WHERE DEPT_ID = 10", kValues[v].value);
            dm.AllocHandle(SQL_HANDLE_STMT, dbc, &read);
            dm.AllocHandle(SQL_HANDLE_STMT, dbc, &bound);
            if (dm.Prepare(read, (SQLCHAR*)sql, SQL_NTS) != SQL_SUCCESS ||
                dm.Prepare(bound, (SQLCHAR*)sql, SQL_NTS) != SQL_SUCCESS)
            {
                Fail(sql, FirstState(SQL_HANDLE_STMT, read));
                bufferLength = (SQLLEN)((total + 2) * unit);
            }
            else
                bufferLength = (SQLLEN)unit;
            for (; bufferLength <= (SQLLEN)((total + 1) * unit); ++bufferLength)
            {
                const size_t room = (size_t)bufferLength / unit - 1;
                const int isRefused = room < kValues[v].firstPart;
                unsigned char buffer[64];
                char part[32];
                char whole[64];
                char what[160];
                SQLLEN length = 0;
                SQLRETURN rc;
                int call;
                snprintf(what, sizeof(what), "%s read as %s into %ld bytes", kValues[v].value,
                         (SQL_C_WCHAR == cType) ? "SQL_C_WCHAR" : "SQL_C_CHAR", (long)bufferLength);
                /* The bound column of the same length. */
                dm.BindCol(bound, 1, cType, buffer, bufferLength, &length);
                rc = dm.Execute(bound);
                if (SQL_SUCCEEDED(rc))
                    rc = dm.Fetch(bound);
                if ((strcmp(FirstState(SQL_HANDLE_STMT, bound), "22003") == 0) != isRefused)
                    Fail(what, "a bound column answers otherwise");
                dm.FreeStmt(bound, SQL_CLOSE);
                dm.FreeStmt(bound, SQL_UNBIND);

                if (dm.Execute(read) != SQL_SUCCESS || dm.Fetch(read) != SQL_SUCCESS)
                {
                    Fail(what, FirstState(SQL_HANDLE_STMT, read));
                    dm.FreeStmt(read, SQL_CLOSE);
                    continue;
                }
                whole[0] = '\0';
                refusals += isRefused;
                reads += !isRefused;
                for (call = 0; call < 2 && isRefused; ++call)
                {
                    memset(buffer, 0x5A, sizeof(buffer));
                    rc = dm.GetData(read, 1, cType, buffer, bufferLength, &length);
                    if (rc != SQL_ERROR || strcmp(FirstState(SQL_HANDLE_STMT, read), "22003") != 0 ||
                        buffer[0] != 0x5A)
                        Fail(what, "not refused with 22003");
                }
                for (call = 0; !isRefused && call <= (int)total; ++call)
                {
                    const size_t left = total - (strlen(whole));
                    const size_t expected = (left <= room) ? left : room;
                    rc = dm.GetData(read, 1, cType, buffer, bufferLength, &length);
                    if (rc != ((left <= room) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO) ||
                        length != (SQLLEN)(left * unit) ||
                        (rc == SQL_SUCCESS_WITH_INFO &&
                         strcmp(FirstState(SQL_HANDLE_STMT, read), "01004") != 0))
                    {
                        char detail[96];
                        snprintf(detail, sizeof(detail), "part %d: returned %d %s, length %ld", call, (int)rc,
                                 FirstState(SQL_HANDLE_STMT, read), (long)length);
                        Fail(what, detail);
                        break;
                    }
                    UnitsToAscii(buffer, expected, unit, part);
                    strncat(whole, part, sizeof(whole) - strlen(whole) - 1);
                    if (rc == SQL_SUCCESS)
                    {
                        if (strcmp(whole, kValues[v].text) != 0)
                            Fail(what, whole);
                        else if (dm.GetData(read, 1, cType, buffer, bufferLength, &length) != SQL_NO_DATA)
                            Fail(what, "more data after the last part");
                        break;
                    }
                }
                dm.FreeStmt(read, SQL_CLOSE);
            }
            dm.FreeHandle(SQL_HANDLE_STMT, bound);
            dm.FreeHandle(SQL_HANDLE_STMT, read);
        }
    }
    printf("%s: numbers as text: %d buffers refused with 22003, %d read in parts\n", DM_NAME, refusals,
           reads);
    if (dm.Disconnect(dbc) != SQL_SUCCESS)
        Fail("disconnect of the seeded connection", NULL);
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
}

/* The magnitude of a numeric structure, where it fits 64 bits; ~0 otherwise. */
static unsigned long long NumericMagnitude(const SQL_NUMERIC_STRUCT* numeric)
{
    unsigned long long magnitude = 0;
    int i;
    for (i = SQL_MAX_NUMERIC_LEN - 1; i >= 8; --i)
        if (numeric->val[i] != 0)
            return ~0ULL;
    for (i = 7; i >= 0; --i)
        magnitude = (magnitude << 8) | numeric->val[i];
    return magnitude;
}

enum NumericRead
{
    NUMERIC_BOUND,    /* SQLBindCol, then the record's fields, the data pointer last */
    NUMERIC_GET_DATA, /* the record typed SQL_C_NUMERIC, read with SQLGetData(SQL_C_NUMERIC) */
    NUMERIC_ARD_TYPE  /* the record typed SQL_C_NUMERIC, read with SQLGetData(SQL_ARD_TYPE) */
};

/* SQL_C_NUMERIC with the precision and scale of the application's descriptors, on the seeded
 * store, with one prepared statement executed again after each change of its row descriptor: a
 * bound column converts with those its ARD record holds (SQLBindCol's defaults, precision 38
 * and scale 0, or what SQLSetDescField set since), keeping the fraction, cutting it with 01S07
 * or refusing a value of more digits than the precision with 22003; SQLGetData with
 * SQL_ARD_TYPE converts with the record's, with SQL_C_NUMERIC with the defaults, and fails with
 * 07009 for a column without a record. A parameter bound SQL_C_NUMERIC is read with its APD
 * record's scale. */
static void CheckNumericDescriptors(SQLHENV env)
{
    static const struct
    {
        const char* what;
        enum NumericRead read;
        SQLUSMALLINT column;   /* 1: 2.675, 2: -2.675 */
        SQLSMALLINT precision; /* 0: the record keeps SQLBindCol's defaults; -1: no record */
        SQLSMALLINT scale;
        SQLRETURN rc;
        const char* state;
        SQLCHAR wantPrecision;
        SQLSCHAR wantScale;
        unsigned long long wantMagnitude;
    } kCases[] = {
        {"bound, scale 3", NUMERIC_BOUND, 1, 38, 3, SQL_SUCCESS, "", 38, 3, 2675},
        {"bound, SQLBindCol's defaults", NUMERIC_BOUND, 1, 0, 0, SQL_SUCCESS_WITH_INFO, "01S07", 38, 0, 2},
        {"bound, scale 2", NUMERIC_BOUND, 1, 38, 2, SQL_SUCCESS_WITH_INFO, "01S07", 38, 2, 267},
        {"bound, precision 10 and scale 5", NUMERIC_BOUND, 1, 10, 5, SQL_SUCCESS, "", 10, 5, 267500},
        {"bound, precision 4 and scale 3", NUMERIC_BOUND, 1, 4, 3, SQL_SUCCESS, "", 4, 3, 2675},
        {"bound, precision 3 and scale 3", NUMERIC_BOUND, 1, 3, 3, SQL_ERROR, "22003", 0, 0, 0},
        {"bound negative, scale 3", NUMERIC_BOUND, 2, 38, 3, SQL_SUCCESS, "", 38, 3, 2675},
        {"SQLGetData(SQL_C_NUMERIC) beside a record of scale 3", NUMERIC_GET_DATA, 1, 38, 3,
         SQL_SUCCESS_WITH_INFO, "01S07", 38, 0, 2},
        {"SQL_ARD_TYPE, scale 3", NUMERIC_ARD_TYPE, 1, 38, 3, SQL_SUCCESS, "", 38, 3, 2675},
        {"SQL_ARD_TYPE, precision 3 and scale 3", NUMERIC_ARD_TYPE, 1, 3, 3, SQL_ERROR, "22003", 0, 0, 0},
        {"SQL_ARD_TYPE negative, scale 2", NUMERIC_ARD_TYPE, 2, 38, 2, SQL_SUCCESS_WITH_INFO, "01S07", 38, 2,
         267},
        {"SQL_ARD_TYPE, precision 4 and scale 3", NUMERIC_ARD_TYPE, 1, 4, 3, SQL_SUCCESS, "", 4, 3, 2675},
        {"SQL_ARD_TYPE without a record", NUMERIC_ARD_TYPE, 1, -1, 0, SQL_ERROR, "07009", 0, 0, 0},
    };
    static const char sql[] =
        "SELECT CAST(2.675 AS DECIMAL(10,3)), CAST(-2.675 AS DECIMAL(10,3)) FROM DEPTS WHERE DEPT_ID = 10";
    SQLHDBC dbc = ConnectSeeded(env, "", "numeric descriptors");
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLHDESC ard = SQL_NULL_HDESC;
    SQLHDESC apd = SQL_NULL_HDESC;
    SQL_NUMERIC_STRUCT numeric;
    SQL_NUMERIC_STRUCT parameter;
    SQLLEN indicator = 0;
    SQLLEN parameterLength = sizeof(parameter);
    char text[32];
    size_t c;
    int reads = 0;
    if (SQL_NULL_HDBC == dbc)
        return;
    dm.AllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    if (dm.Prepare(stmt, (SQLCHAR*)sql, SQL_NTS) != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, NULL) != SQL_SUCCESS ||
        dm.GetStmtAttr(stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, NULL) != SQL_SUCCESS)
    {
        Fail(sql, FirstState(SQL_HANDLE_STMT, stmt));
        dm.FreeHandle(SQL_HANDLE_STMT, stmt);
        dm.Disconnect(dbc);
        dm.FreeHandle(SQL_HANDLE_DBC, dbc);
        return;
    }
    for (c = 0; c < sizeof(kCases) / sizeof(kCases[0]); ++c)
    {
        const SQLUSMALLINT column = kCases[c].column;
        SQLRETURN rc;
        char detail[160];
#ifdef VARAV_DM_IODBC
        /* iODBC refuses SQL_ARD_TYPE itself (HY003): the driver never sees the call. */
        if (kCases[c].read == NUMERIC_ARD_TYPE)
            continue;
#endif
        memset(&numeric, 0x5A, sizeof(numeric));
        dm.FreeStmt(stmt, SQL_UNBIND);
        if (kCases[c].read == NUMERIC_BOUND)
            dm.BindCol(stmt, column, SQL_C_NUMERIC, &numeric, sizeof(numeric), &indicator);
        else if (kCases[c].precision >= 0)
            dm.SetDescField(ard, column, SQL_DESC_TYPE, (SQLPOINTER)(SQLLEN)SQL_C_NUMERIC, 0);
        if (kCases[c].precision > 0)
        {
            dm.SetDescField(ard, column, SQL_DESC_PRECISION, (SQLPOINTER)(SQLLEN)kCases[c].precision, 0);
            dm.SetDescField(ard, column, SQL_DESC_SCALE, (SQLPOINTER)(SQLLEN)kCases[c].scale, 0);
            if (kCases[c].read == NUMERIC_BOUND)
                dm.SetDescField(ard, column, SQL_DESC_DATA_PTR, &numeric, 0);
        }
        if (dm.Execute(stmt) != SQL_SUCCESS)
        {
            Fail(kCases[c].what, FirstState(SQL_HANDLE_STMT, stmt));
            continue;
        }
        ++reads;
        rc = dm.Fetch(stmt);
        if (kCases[c].read != NUMERIC_BOUND)
        {
            if (rc != SQL_SUCCESS)
                Fail(kCases[c].what, FirstState(SQL_HANDLE_STMT, stmt));
            rc = dm.GetData(stmt, column, (kCases[c].read == NUMERIC_ARD_TYPE) ? SQL_ARD_TYPE : SQL_C_NUMERIC,
                            &numeric, sizeof(numeric), &indicator);
        }
        if (rc != kCases[c].rc || strcmp(FirstState(SQL_HANDLE_STMT, stmt), kCases[c].state) != 0)
        {
            snprintf(detail, sizeof(detail), "returned %d %s", (int)rc, FirstState(SQL_HANDLE_STMT, stmt));
            Fail(kCases[c].what, detail);
        }
        else if (SQL_SUCCEEDED(rc) &&
                 (numeric.precision != kCases[c].wantPrecision || numeric.scale != kCases[c].wantScale ||
                  numeric.sign != ((column == 1) ? 1 : 0) ||
                  NumericMagnitude(&numeric) != kCases[c].wantMagnitude ||
                  indicator != (SQLLEN)sizeof(numeric)))
        {
            snprintf(detail, sizeof(detail), "precision %d, scale %d, sign %d, magnitude %llu, length %ld",
                     (int)numeric.precision, (int)numeric.scale, (int)numeric.sign,
                     NumericMagnitude(&numeric), (long)indicator);
            Fail(kCases[c].what, detail);
        }
        dm.FreeStmt(stmt, SQL_CLOSE);
    }
    dm.FreeStmt(stmt, SQL_UNBIND);

    /* 2.675 as a structure of scale 3, read with the APD's scale: 3, then 0 (2675 units). */
    memset(&parameter, 0, sizeof(parameter));
    parameter.precision = 38;
    parameter.scale = 3;
    parameter.sign = 1;
    parameter.val[0] = 2675 & 0xFF;
    parameter.val[1] = 2675 >> 8;
    if (dm.Prepare(stmt, (SQLCHAR*)"SELECT CAST(? AS DECIMAL(10,3)) FROM DEPTS WHERE DEPT_ID = 10",
                   SQL_NTS) != SQL_SUCCESS ||
        dm.BindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_NUMERIC, SQL_DECIMAL, 10, 3, &parameter,
                         sizeof(parameter), &parameterLength) != SQL_SUCCESS)
        Fail("a parameter bound SQL_C_NUMERIC", FirstState(SQL_HANDLE_STMT, stmt));
    for (c = 0; c < 2; ++c)
    {
        const char* expected = (c == 0) ? "2.675" : "2675.000";
        dm.SetDescField(apd, 1, SQL_DESC_PRECISION, (SQLPOINTER)(SQLLEN)38, 0);
        dm.SetDescField(apd, 1, SQL_DESC_SCALE, (SQLPOINTER)(SQLLEN)((c == 0) ? 3 : 0), 0);
        dm.SetDescField(apd, 1, SQL_DESC_DATA_PTR, &parameter, 0);
        memset(text, 0, sizeof(text));
        if (dm.Execute(stmt) != SQL_SUCCESS || dm.Fetch(stmt) != SQL_SUCCESS ||
            dm.GetData(stmt, 1, SQL_C_CHAR, text, sizeof(text), &indicator) != SQL_SUCCESS)
            Fail("a parameter bound SQL_C_NUMERIC", FirstState(SQL_HANDLE_STMT, stmt));
        else if (strcmp(text, expected) != 0)
            Fail("a parameter bound SQL_C_NUMERIC", text);
        dm.FreeStmt(stmt, SQL_CLOSE);
    }
    printf("%s: numeric descriptors: %d columns read, 2 parameters\n", DM_NAME, reads);
    dm.FreeHandle(SQL_HANDLE_STMT, stmt);
    if (dm.Disconnect(dbc) != SQL_SUCCESS)
        Fail("disconnect of the seeded connection", NULL);
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
}

int main(int argc, char** argv)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLUINTEGER number = 0;

    const int isRace = (argc == 6 && strcmp(argv[3], "threads") == 0);
    const int isCancelRace = (argc == 6 && strcmp(argv[3], "cancel") == 0);
    if (argc != 3 && !isRace && !isCancelRace)
    {
        fprintf(stderr,
                "usage: %s <driver library> <work folder> [threads <seed file> <rounds> | cancel <seed file> "
                "<rounds>]\n",
                argv[0]);
        return 2;
    }
    /* Before the driver starts, which looks the key up once. */
    if (pthread_key_create(&Varav_stepKey, NULL) != 0)
    {
        Fail("the key of the driver's steps", NULL);
        return 1;
    }
    /* Narrow text is UTF-8, as the environment's locale says; the managers convert with it. */
    setlocale(LC_ALL, "");
    Register(argv[1], argv[2], isRace || isCancelRace);
    LoadManager();

    if (dm.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS ||
        dm.SetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0) != SQL_SUCCESS ||
        dm.AllocHandle(SQL_HANDLE_DBC, env, &dbc) != SQL_SUCCESS)
    {
        Fail("allocation", NULL);
        return 1;
    }

    if (isRace || isCancelRace)
    {
        if (isRace)
            RunRace(env, argv[4], atoi(argv[5]));
        else
            RunCancelRace(env, argv[4], atoi(argv[5]));
        dm.FreeHandle(SQL_HANDLE_DBC, dbc);
        dm.FreeHandle(SQL_HANDLE_ENV, env);
        printf("%s: %s\n", DM_NAME, failures ? "FAILED" : "passed");
        return failures ? 1 : 0;
    }

    CheckRefusedLogin(dbc);
    CheckDriverConnect(dbc);
    CheckBrowseConnect(dbc);
    CheckCurrentCatalog(env);
    CheckValuesSentAtExecution(env);
    CheckNumberText(env);
    CheckNumericDescriptors(env);

    if (Connect(dbc, "secret") != SQL_SUCCESS)
    {
        SQLCHAR state[6] = {0};
        SQLCHAR text[512] = {0};
        dm.GetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, NULL, text, sizeof(text), NULL);
        Fail("connect", (char*)text);
    }
    else
    {
        CheckForcedError(dbc);
        CheckDescriptors(dbc);
        CheckCursorNames(dbc);
        CheckStatements(dbc);
        CheckWidePieces(dbc);
        CheckPackedRows(dbc);
        CheckPreparedDescriptors(dbc);
        CheckTextInfo(dbc, SQL_DRIVER_VER, "01.00.1000");
        CheckTextInfo(dbc, SQL_DRIVER_ODBC_VER, "03.80");
        CheckTextInfo(dbc, SQL_DRIVER_NAME, "libvidovevodbc_test.so");
        CheckSmallInfoBuffers(dbc);
        if (!SQL_SUCCEEDED(dm.GetInfo(dbc, SQL_ASYNC_MODE, &number, sizeof(number), NULL)) ||
            number != SQL_AM_STATEMENT)
            Fail("SQLGetInfo(SQL_ASYNC_MODE)", NULL);
        if (dm.Disconnect(dbc) != SQL_SUCCESS)
            Fail("disconnect", NULL);
    }
    dm.FreeHandle(SQL_HANDLE_DBC, dbc);
    dm.FreeHandle(SQL_HANDLE_ENV, env);
    printf("%s: %s\n", DM_NAME, failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
