// The production driver loaded, used, closed with dlclose and loaded again, three times in one
// process, as driver managers do when the last connection goes and a new one comes: every
// cycle works, its message schema is not registered twice, and resident memory stays flat.
// The case needs a process of its own: ctest runs it alone.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Resident memory of the process in kB.
long ResidentKiloBytes()
{
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (nullptr != statm)
    {
        if (2 != std::fscanf(statm, "%ld %ld", &pages, &resident))
        {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A loopback port nobody listens on: connections to it are refused.
int ClosedPort()
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if ((0 == ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address))) &&
        (0 == ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length)))
    {
        port = ntohs(address.sin_port);
    }
    ::close(sock);
    return port;
}

template <typename T> T Entry(void* in_library, const char* in_name)
{
    return reinterpret_cast<T>(::dlsym(in_library, in_name));
}

// One cycle: load, allocate, connect to a refused port (the driver builds and sends a request in
// its message schema and gets 08001), free everything, close the library.
void RunCycle(const std::string& in_path, int in_port)
{
    void* library = ::dlopen(in_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << ::dlerror();
    const auto allocHandle = Entry<decltype(&::SQLAllocHandle)>(library, "SQLAllocHandle");
    const auto freeHandle = Entry<decltype(&::SQLFreeHandle)>(library, "SQLFreeHandle");
    const auto setEnvAttr = Entry<decltype(&::SQLSetEnvAttr)>(library, "SQLSetEnvAttr");
    const auto driverConnect = Entry<decltype(&::SQLDriverConnect)>(library, "SQLDriverConnect");
    const auto getDiagRec = Entry<decltype(&::SQLGetDiagRec)>(library, "SQLGetDiagRec");
    ASSERT_TRUE((nullptr != allocHandle) && (nullptr != freeHandle) && (nullptr != setEnvAttr) &&
                (nullptr != driverConnect) && (nullptr != getDiagRec));
    SQLHENV env = SQL_NULL_HENV;
    ASSERT_TRUE(SQL_SUCCEEDED(allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
    ASSERT_EQ(SQL_SUCCESS,
              setEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_EQ(SQL_SUCCESS, allocHandle(SQL_HANDLE_DBC, env, &dbc));
    std::string text = "DRIVER={Vidovev};Host=127.0.0.1;Port=" + std::to_string(in_port) + ";LogLevel=0";
    EXPECT_EQ(SQL_ERROR, driverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS, nullptr,
                                       0, nullptr, SQL_DRIVER_NOPROMPT));
    SQLCHAR state[6] = {0};
    SQLCHAR message[512] = {0};
    EXPECT_EQ(SQL_SUCCESS,
              getDiagRec(SQL_HANDLE_DBC, dbc, 1, state, nullptr, message, sizeof(message), nullptr));
    EXPECT_STREQ("08001", reinterpret_cast<const char*>(state)) << message;
    EXPECT_EQ(SQL_SUCCESS, freeHandle(SQL_HANDLE_DBC, dbc));
    EXPECT_EQ(SQL_SUCCESS, freeHandle(SQL_HANDLE_ENV, env));
    EXPECT_EQ(0, ::dlclose(library)) << ::dlerror();
}

TEST(Reload, ThreeCyclesInOneProcess)
{
    const int port = ClosedPort();
    ASSERT_NE(0, port);
    std::vector<long> resident;
    for (int cycle = 1; cycle <= 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        RunCycle(ProductionLibraryPath(), port);
        if (HasFatalFailure())
        {
            return;
        }
        resident.push_back(ResidentKiloBytes());
        std::cout << "resident memory after cycle " << cycle << ": " << resident.back() << " kB" << std::endl;
        RecordProperty("ResidentKiloBytesAfterCycle" + std::to_string(cycle),
                       std::to_string(resident.back()));
    }
    // The first cycle loads the libraries and starts the driver; the later ones add nothing
    // that grows with each load (a margin for the allocator's own bookkeeping).
    EXPECT_LT(resident[2] - resident[1], 1024) << resident[1] << " kB, then " << resident[2] << " kB";
}

} // namespace
} // namespace VaravDirectLoad
