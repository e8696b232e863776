/* Hosts a driver manager the way an application does, then lets the detection run.
   Usage: DMDetectionHost <probe library> <mode> [<manager library>]
     global  the manager is loaded into the global scope (an application linked with it);
             the probe library is then asked directly.
     local   the manager is loaded privately, so only the call stack can reveal it; it then
             loads the probe library as a driver and calls into it (VARAV_DM_PROBE_OUT names
             the file that receives the answer).
     none    no manager at all; the probe library is asked directly.
   Prints the answer as name|version|installer library|encoding. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <sql.h>
#include <sqlext.h>

typedef int (*DescribeFunction)(char*, size_t);
typedef SQLRETURN (*AllocHandleFunction)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*);
typedef SQLRETURN (*SetEnvAttrFunction)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER);
typedef SQLRETURN (*DriverConnectFunction)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                           SQLSMALLINT*, SQLUSMALLINT);
typedef SQLRETURN (*FreeHandleFunction)(SQLSMALLINT, SQLHANDLE);

static int AskProbe(const char* probe)
{
    void* handle = dlopen(probe, RTLD_NOW | RTLD_LOCAL);
    if (NULL == handle)
    {
        fprintf(stderr, "cannot load %s: %s\n", probe, dlerror());
        return 1;
    }
    DescribeFunction describe = (DescribeFunction)dlsym(handle, "varav_dm_probe_describe");
    char buffer[512];
    describe(buffer, sizeof(buffer));
    printf("%s\n", buffer);
    dlclose(handle);
    return 0;
}

static int ConnectThroughManager(void* manager, const char* probe, int isIodbc)
{
    const char* out = getenv("VARAV_DM_PROBE_OUT");
    if (NULL == out)
    {
        fprintf(stderr, "VARAV_DM_PROBE_OUT is not set\n");
        return 1;
    }
    remove(out);

    /* The manager's installer files name the probe as a driver. unixODBC reads the file
       named by ODBCINSTINI inside ODBCSYSINI, iODBC takes ODBCINSTINI as the path itself. */
    char directory[] = "/tmp/varav-dmprobe-XXXXXX";
    if (NULL == mkdtemp(directory))
    {
        return 1;
    }
    char instIni[256];
    char odbcIni[256];
    snprintf(instIni, sizeof(instIni), "%s/odbcinst.ini", directory);
    snprintf(odbcIni, sizeof(odbcIni), "%s/odbc.ini", directory);
    FILE* ini = fopen(instIni, "w");
    fprintf(ini, "[VaravDMProbe]\nDriver=%s\n", probe);
    fclose(ini);
    ini = fopen(odbcIni, "w");
    fclose(ini);
    setenv("ODBCSYSINI", directory, 1);
    setenv("ODBCINSTINI", isIodbc ? instIni : "odbcinst.ini", 1);
    setenv("ODBCINI", odbcIni, 1);

    AllocHandleFunction allocHandle = (AllocHandleFunction)dlsym(manager, "SQLAllocHandle");
    SetEnvAttrFunction setEnvAttr = (SetEnvAttrFunction)dlsym(manager, "SQLSetEnvAttr");
    DriverConnectFunction driverConnect = (DriverConnectFunction)dlsym(manager, "SQLDriverConnect");
    FreeHandleFunction freeHandle = (FreeHandleFunction)dlsym(manager, "SQLFreeHandle");
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    setEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    allocHandle(SQL_HANDLE_DBC, env, &dbc);
    /* A registered driver name: not every manager accepts a library path as the driver. */
    const char* connection = "DRIVER={VaravDMProbe};";
    /* The probe refuses the connection; what counts is that the manager called into it. */
    driverConnect(dbc, NULL, (SQLCHAR*)connection, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT);
    freeHandle(SQL_HANDLE_DBC, dbc);
    freeHandle(SQL_HANDLE_ENV, env);

    remove(instIni);
    remove(odbcIni);
    rmdir(directory);

    FILE* file = fopen(out, "r");
    if (NULL == file)
    {
        fprintf(stderr, "the manager never called the probe driver\n");
        return 1;
    }
    char buffer[512] = {0};
    if (NULL == fgets(buffer, sizeof(buffer), file))
    {
        buffer[0] = '\0';
    }
    fclose(file);
    remove(out);
    printf("%s\n", buffer);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s <probe library> global|local|none [<manager library>]\n", argv[0]);
        return 2;
    }
    const char* probe = argv[1];
    const char* mode = argv[2];
    if (0 == strcmp(mode, "none"))
    {
        return AskProbe(probe);
    }
    if (argc < 4)
    {
        return 2;
    }
    int isGlobal = 0 == strcmp(mode, "global");
    void* manager = dlopen(argv[3], RTLD_NOW | (isGlobal ? RTLD_GLOBAL : RTLD_LOCAL));
    if (NULL == manager)
    {
        fprintf(stderr, "cannot load %s: %s\n", argv[3], dlerror());
        return 1;
    }
    /* The manager stays loaded until exit, as in an application; its own allocations are
       then still reachable. */
    return isGlobal ? AskProbe(probe) : ConnectThroughManager(manager, probe, NULL != strstr(argv[3], "iodbc"));
}
