// Loads a build of the driver library with dlopen and reaches its entry points through dlsym,
// the way a driver manager does, but without a manager in between: what the driver itself
// answers is what the tests see.
#ifndef VARAV_TESTS_DIRECTLOAD_DIRECTLOAD_H
#define VARAV_TESTS_DIRECTLOAD_DIRECTLOAD_H

#include "OdbcExports.h"

#include <set>
#include <string>
#include <vector>

namespace VaravDirectLoad
{

// The test build of the driver (over the test data store) and the production build.
std::string TestLibraryPath();
std::string ProductionLibraryPath();

// The library at in_path, loaded on first use (with the process environment as it is then)
// and kept for the life of the process.
const OdbcFunctions& Load(const std::string& in_path);

// The test build's entry points.
const OdbcFunctions& Odbc();

// The names of the functions an ELF shared library defines in its dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::string& in_path);

// The folder of this run's files (settings file, odbc.ini); made by Prepare.
const std::string& RunDirectory();

// Writes the driver's settings file and points KOLVOINI at it: wide text in UTF-16 (the width
// of SQLWCHAR in the headers used here), narrow text in UTF-8, the log in the run folder.
// in_extraLines are added to the "Driver" section; the log is off unless in_logLevel says.
void WriteDriverSettings(const std::string& in_extraLines = std::string(), const std::string& in_logLevel = "0");

// Makes the run folder, the settings file and the data-source files; called by main.
void Prepare();

// Sets the test store's switches for the life of the object and puts the earlier text back.
class ScopedStoreSettings
{
public:
    explicit ScopedStoreSettings(const std::string& in_text);
    ~ScopedStoreSettings();

private:
    bool m_hadValue;
    std::string m_previous;
};

// Collects what the process writes to its standard error between construction and Text().
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    std::string Text();

private:
    int m_savedFd;
    std::string m_path;
    bool m_done;
};

// One diagnostic record as SQLGetDiagRec (ANSI) reads it.
struct DiagRecord
{
    std::string sqlState;
    SQLINTEGER native;
    std::string text;
};

// Every record of a handle, in the order the driver gives them.
std::vector<DiagRecord> ReadDiagnostics(SQLSMALLINT in_type, SQLHANDLE in_handle);

// The message texts of every record of a handle, one a line.
std::string ReadDiagnosticText(SQLSMALLINT in_type, SQLHANDLE in_handle);

// The SQLSTATEs of every record of a handle, in order.
std::vector<std::string> ReadStates(SQLSMALLINT in_type, SQLHANDLE in_handle);

// UTF-8 and UTF-16 text of the driver manager's wide buffers.
std::u16string ToUtf16(const std::string& in_utf8);
std::string ToUtf8(const std::u16string& in_utf16);

// The longest prefix of whole characters that fits in in_bytes bytes (UTF-8) or in_units code
// units (UTF-16): what a cut on character boundaries leaves.
std::string Utf8Prefix(const std::string& in_text, size_t in_bytes);
std::u16string Utf16Prefix(const std::u16string& in_text, size_t in_units);

// Runs a statement on the connection and frees it again: under manual commit, this begins the
// connection's transaction.
void OpenTransaction(SQLHDBC in_dbc);

// SQLExecDirect and SQLPrepare of a narrow statement text.
SQLRETURN ExecText(SQLHSTMT in_stmt, const std::string& in_text);
SQLRETURN PrepareText(SQLHSTMT in_stmt, const std::string& in_text);

// The data-source name, user and password of the test store.
constexpr char kDsn[] = "VaravTest";
// A second data source of the test store, for reconnecting elsewhere.
constexpr char kOtherDsn[] = "VaravOther";
constexpr char kUser[] = "tester";
constexpr char kPassword[] = "secret";

// An environment (ODBC 3 unless asked), a connection and, when connected, a statement and an
// explicit descriptor; everything freed at the end.
class Handles
{
public:
    explicit Handles(SQLINTEGER in_odbcVersion = SQL_OV_ODBC3);
    ~Handles();

    SQLRETURN Connect(const char* in_user = kUser, const char* in_password = kPassword);
    // Connects and allocates the statement and the descriptor; fails the test if it cannot.
    void ConnectAndAllocate();

    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLHDESC desc = SQL_NULL_HDESC;
    bool connected = false;
};

// The number of sleep statements ("SLEEP <ms>") the test store has begun in this process, read
// with "SLEEPS" on a connection of its own.
SQLLEN SleepsBegun();

// Returns once the test store has begun more sleep statements than in_before: a sleep started on
// another thread after in_before was read is then inside its execution, however slow the
// machine. The test's watchdog ends a wait that never ends.
void AwaitSleepBeyond(SQLLEN in_before);

// The number of waits of Wait.<Operation> settings and WAIT.<OPERATION> keys the test store has
// begun in this process, read with "WAITS" on in_reader: a statement of a connection made before
// any Wait.Connect setting, since a connection made under one would wait too (and count).
SQLLEN WaitsBegun(SQLHSTMT in_reader);

// Returns once the test store has begun more waits than in_before: an operation started on
// another thread after in_before was read is then inside its wait, however slow the machine.
void AwaitWaitBeyond(SQLHSTMT in_reader, SQLLEN in_before);

} // namespace VaravDirectLoad

#endif
