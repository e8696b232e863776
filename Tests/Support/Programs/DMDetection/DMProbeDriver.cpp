// A minimal ODBC driver that a real driver manager can load: its first handle allocation
// runs the driver-manager detection from inside the manager's call and records the answer,
// which is how the real driver meets it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sql.h>
#include <sqlext.h>

#include "Support/PlatformAbstraction/DMCharacteristics.h"

using namespace Varav::Support;

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string Describe(const DMCharacteristics& in_dm)
{
    return in_dm.GetName() + "|" + in_dm.GetVersion() + "|" + in_dm.GetODBCInstLib() + "|" +
           std::to_string(static_cast<int>(in_dm.GetEncoding()));
}

void Record()
{
    const char* out = std::getenv("VARAV_DM_PROBE_OUT");
    if (nullptr == out)
    {
        return;
    }
    DMCharacteristics dm;
    FILE* file = std::fopen(out, "w");
    if (nullptr != file)
    {
        std::fputs(Describe(dm).c_str(), file);
        std::fclose(file);
    }
}

int s_handle;

} // namespace

// The detection as a plain call, for a host that loaded the manager itself.
PROBE_EXPORT int varav_dm_probe_describe(char* out_buffer, size_t in_size)
{
    DMCharacteristics dm;
    std::string text = Describe(dm);
    std::snprintf(out_buffer, in_size, "%s", text.c_str());
    return static_cast<int>(text.size());
}

PROBE_EXPORT SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT in_type, SQLHANDLE, SQLHANDLE* out_handle)
{
    if (SQL_HANDLE_ENV == in_type)
    {
        Record();
    }
    *out_handle = &s_handle;
    return SQL_SUCCESS;
}

PROBE_EXPORT SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE)
{
    return SQL_SUCCESS;
}

PROBE_EXPORT SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER)
{
    return SQL_SUCCESS;
}

PROBE_EXPORT SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER)
{
    return SQL_SUCCESS;
}

PROBE_EXPORT SQLRETURN SQL_API SQLConnect(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT)
{
    return SQL_ERROR;
}

PROBE_EXPORT SQLRETURN SQL_API SQLDriverConnect(
    SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT)
{
    return SQL_ERROR;
}

PROBE_EXPORT SQLRETURN SQL_API SQLDisconnect(SQLHDBC)
{
    return SQL_SUCCESS;
}

PROBE_EXPORT SQLRETURN SQL_API SQLGetDiagRec(
    SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*)
{
    return SQL_NO_DATA;
}

PROBE_EXPORT SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*)
{
    return SQL_NO_DATA;
}

PROBE_EXPORT SQLRETURN SQL_API SQLError(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*)
{
    return SQL_NO_DATA;
}
