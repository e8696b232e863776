// Runs the query records of corpus files against the test data store's SQL engine through iODBC
// (loaded with dlopen, 4-byte wide characters): registers the driver and the data source
// "VaravTest" in ini files of a work folder, connects over the wide functions with the seed each
// file names, runs each query with SQLExecDirectW, reads text as wide characters and compares the
// rows with the expected ones as the CorpusRunner does. A query refused with HYC00 fails like any
// other mismatch (scalar functions run; only DML and DDL may be pending, and this program runs
// queries alone), unless --every-refusal-pending keeps it pending; a failure ends the run with
// exit 1 and prints both answers.
//
// usage: CorpusIodbc [--every-refusal-pending] <driver library> <work folder> <corpus file>...
#include "CorpusRecords.h"

#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

// iODBC's wide character is wchar_t, 4 bytes on Linux; its headers are not installed.
typedef uint32_t CorpusIodbcWChar;

// Holds the addresses of the ODBC functions this program calls, which CorpusIodbcLoad fills in
// once before the first of them is used. The wide parameters are declared with CorpusIodbcWChar
// instead of the SQLWCHAR of the included headers. The compiler cannot check these signatures
// against the loaded library, so a changed one must be matched by hand.
struct CorpusIodbcManager
{
    SQLRETURN (*AllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*) = nullptr;
    SQLRETURN (*FreeHandle)(SQLSMALLINT, SQLHANDLE) = nullptr;
    SQLRETURN (*SetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN (*DriverConnectW)(SQLHDBC, SQLHWND, CorpusIodbcWChar*, SQLSMALLINT, CorpusIodbcWChar*, SQLSMALLINT,
                                SQLSMALLINT*, SQLUSMALLINT) = nullptr;
    SQLRETURN (*Disconnect)(SQLHDBC) = nullptr;
    SQLRETURN (*GetDiagRec)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                            SQLSMALLINT*) = nullptr;
    SQLRETURN (*ExecDirectW)(SQLHSTMT, CorpusIodbcWChar*, SQLINTEGER) = nullptr;
    SQLRETURN (*NumResultCols)(SQLHSTMT, SQLSMALLINT*) = nullptr;
    SQLRETURN (*Fetch)(SQLHSTMT) = nullptr;
    SQLRETURN (*GetData)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
};

CorpusIodbcManager g_manager;

// The member passed in decides the type Function, so the untyped address from dlsym is cast to
// just that signature. A name that is missing ends the program with 2, so no pointer is left null
// once CorpusIodbcLoad returns.
template <class Function>
void CorpusIodbcResolve(void* in_library, const char* in_name, Function& out_function)
{
    void* symbol = dlsym(in_library, in_name);
    if (nullptr == symbol)
    {
        std::cerr << "iODBC: " << in_name << " not found\n";
        std::exit(2);
    }
    out_function = reinterpret_cast<Function>(symbol);
}

void CorpusIodbcLoad()
{
    // RTLD_NOW makes unresolved symbols show here and not at some later call; RTLD_GLOBAL offers
    // the library's symbols to libraries loaded after it. The handle is never closed, because
    // g_manager points into the library until the program ends.
    void* library = dlopen("libiodbc.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (nullptr == library)
    {
        std::cerr << "iODBC: " << dlerror() << "\n";
        std::exit(2);
    }
    CorpusIodbcResolve(library, "SQLAllocHandle", g_manager.AllocHandle);
    CorpusIodbcResolve(library, "SQLFreeHandle", g_manager.FreeHandle);
    CorpusIodbcResolve(library, "SQLSetEnvAttr", g_manager.SetEnvAttr);
    CorpusIodbcResolve(library, "SQLDriverConnectW", g_manager.DriverConnectW);
    CorpusIodbcResolve(library, "SQLDisconnect", g_manager.Disconnect);
    CorpusIodbcResolve(library, "SQLGetDiagRec", g_manager.GetDiagRec);
    CorpusIodbcResolve(library, "SQLExecDirectW", g_manager.ExecDirectW);
    CorpusIodbcResolve(library, "SQLNumResultCols", g_manager.NumResultCols);
    CorpusIodbcResolve(library, "SQLFetch", g_manager.Fetch);
    CorpusIodbcResolve(library, "SQLGetData", g_manager.GetData);
}

bool CorpusIodbcWrite(const std::string& in_path, const std::string& in_text)
{
    std::ofstream output(in_path, std::ios::trunc);
    output << in_text;
    return static_cast<bool>(output);
}

void CorpusIodbcRegister(const std::string& in_driver, const std::string& in_folder)
{
    // The result is not looked at, since the folder may be there from an earlier run. If it could
    // not be made, the first write below fails and the program ends with 2.
    mkdir(in_folder.c_str(), 0700);
    const bool written =
        CorpusIodbcWrite(in_folder + "/odbcinst.ini", "[VaravTestDriver]\nDriver=" + in_driver + "\n") &&
        CorpusIodbcWrite(in_folder + "/odbc.ini",
                         "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n") &&
        CorpusIodbcWrite(in_folder + "/varav.ini",
                         "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" + in_folder + "\n");
    if (!written)
    {
        std::cerr << "cannot write the settings in " << in_folder << "\n";
        std::exit(2);
    }
    // The last argument 1 replaces values inherited from the caller's environment, so the run uses
    // the files just written and not the user's own data sources. setenv copies its strings, so
    // the temporaries may go away. All of this must be done before the first connection.
    setenv("ODBCSYSINI", in_folder.c_str(), 1);
    setenv("ODBCINSTINI", (in_folder + "/odbcinst.ini").c_str(), 1);
    setenv("SYSODBCINSTINI", (in_folder + "/odbcinst.ini").c_str(), 1);
    setenv("ODBCINI", (in_folder + "/odbc.ini").c_str(), 1);
    setenv("SYSODBCINI", (in_folder + "/odbc.ini").c_str(), 1);
    setenv("KOLVOINI", (in_folder + "/varav.ini").c_str(), 1);
}

// UTF-8 text as 4-byte wide text, ending in a zero.
std::vector<CorpusIodbcWChar> CorpusIodbcWide(const std::string& in_text)
{
    std::vector<CorpusIodbcWChar> wide;
    for (size_t i = 0; i < in_text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(in_text[i]);
        // The lead byte gives the length of the sequence; the text is expected to be valid UTF-8,
        // as nothing here checks it.
        const size_t length = (lead < 0x80) ? 1 : (lead < 0xE0) ? 2 : (lead < 0xF0) ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E2 82 AC the length is 3 and the code starts as 2; the next bytes
        // make it 0x82 and then 0x20AC.
        uint32_t code = (1 == length) ? lead : (lead & (0x7F >> length));
        // The second condition keeps a sequence cut off at the end of the text from being read
        // past it.
        for (size_t k = 1; (k < length) && (i + k < in_text.size()); ++k)
        {
            code = (code << 6) | (static_cast<unsigned char>(in_text[i + k]) & 0x3F);
        }
        wide.push_back(code);
        i += length;
    }
    // The callers pass SQL_NTS as the length, so this zero is what ends the text for iODBC.
    wide.push_back(0);
    return wide;
}

// 4-byte wide text as UTF-8.
std::string CorpusIodbcUtf8(const CorpusIodbcWChar* in_text, size_t in_count)
{
    std::string text;
    for (size_t i = 0; i < in_count; ++i)
    {
        const uint32_t c = in_text[i];
        // Reverses CorpusIodbcWide: the size of the code selects one to four bytes, the first
        // marked with the length and the others with 0x80. 0x20AC falls in the three-byte range
        // and gives E2 82 AC. Each unit is taken as a whole code point, so no surrogate pairs are
        // joined.
        if (c < 0x80)
        {
            text += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// "<SQLSTATE>: <message>" of the handle's first diagnostic record.
std::string CorpusIodbcDiagnostic(SQLSMALLINT in_type, SQLHANDLE in_handle, std::string& out_state)
{
    // An SQLSTATE has five characters, and the sixth place is for the ending zero.
    SQLCHAR state[6] = {0};
    SQLCHAR message[2048] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(g_manager.GetDiagRec(in_type, in_handle, 1, state, &native, message,
                                            static_cast<SQLSMALLINT>(sizeof(message)), &length)))
    {
        // Emptied so that a caller comparing the state with HYC00 does not see one left from
        // before.
        out_state.clear();
        return "no diagnostic";
    }
    out_state = reinterpret_cast<const char*>(state);
    return out_state + ": " + reinterpret_cast<const char*>(message);
}

std::string CorpusIodbcHex(const std::string& in_bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // The unsigned type matters: with a signed char a byte from 0x80 up would shift to a negative
    // index into kDigits. The byte 0x1F gives "1F".
    for (unsigned char byte : in_bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// One value of the current row as the corpus writes it for the letter; false on an error.
bool CorpusIodbcReadValue(SQLHSTMT in_statement, SQLUSMALLINT in_column, char in_letter, std::string& out_text)
{
    SQLLEN indicator = 0;
    SQLRETURN rc = SQL_SUCCESS;
    if ('I' == in_letter)
    {
        SQLBIGINT value = 0;
        rc = g_manager.GetData(in_statement, in_column, SQL_C_SBIGINT, &value, 0, &indicator);
        out_text = std::to_string(static_cast<long long>(value));
    }
    else if ('R' == in_letter)
    {
        double value = 0;
        rc = g_manager.GetData(in_statement, in_column, SQL_C_DOUBLE, &value, 0, &indicator);
        char text[512];
        // Three decimals whatever the value, so 2.5 becomes "2.500". The largest double has 309
        // digits before the point, so the text with sign, point, decimals and ending zero fits in
        // the 512 characters.
        std::snprintf(text, sizeof(text), "%.3f", value);
        out_text = text;
    }
    else if ('B' == in_letter)
    {
        std::string bytes;
        for (;;)
        {
            char buffer[4096];
            // Each call gives the next piece of the same value. SQL_SUCCESS_WITH_INFO says that
            // more is left, and only SQL_SUCCESS marks the last piece.
            rc = g_manager.GetData(in_statement, in_column, SQL_C_BINARY, buffer, sizeof(buffer), &indicator);
            if (!SQL_SUCCEEDED(rc) || (SQL_NULL_DATA == indicator))
            {
                break;
            }
            // The indicator tells how much was left before this call, not how much was copied, so
            // the piece is the smaller of it and the buffer. For 5000 bytes the first call reports
            // 5000 and gives 4096, the second reports 904 and gives 904. With SQL_NO_TOTAL the
            // buffer is taken as full.
            size_t piece = sizeof(buffer);
            if ((SQL_NO_TOTAL != indicator) && (static_cast<size_t>(indicator) < piece))
            {
                piece = static_cast<size_t>(indicator);
            }
            bytes.append(buffer, piece);
            if (SQL_SUCCESS == rc)
            {
                break;
            }
        }
        out_text = CorpusIodbcHex(bytes);
    }
    else
    {
        // Text, dates and times as wide characters, in pieces.
        std::string text;
        for (;;)
        {
            CorpusIodbcWChar buffer[1024];
            rc = g_manager.GetData(in_statement, in_column, SQL_C_WCHAR, buffer, sizeof(buffer), &indicator);
            if (!SQL_SUCCEEDED(rc) || (SQL_NULL_DATA == indicator))
            {
                break;
            }
            // One place of the buffer goes to the ending zero, which leaves 1023 characters a
            // piece. The indicator counts bytes, hence the division by 4: 1500 characters report
            // 6000 bytes and give 1023, then 1908 bytes and give 477.
            size_t units = sizeof(buffer) / sizeof(buffer[0]) - 1;
            if ((SQL_NO_TOTAL != indicator) && (static_cast<size_t>(indicator) / sizeof(buffer[0]) < units))
            {
                units = static_cast<size_t>(indicator) / sizeof(buffer[0]);
            }
            // A piece can be converted by itself, since a 4-byte unit is a whole code point and
            // the end of a piece never splits one.
            text += CorpusIodbcUtf8(buffer, units);
            if (SQL_SUCCESS == rc)
            {
                break;
            }
        }
        out_text = text;
    }
    // Reading on after the last piece gives SQL_NO_DATA, which ends the loops above but is no
    // error.
    if (SQL_NO_DATA == rc)
    {
        rc = SQL_SUCCESS;
    }
    if (!SQL_SUCCEEDED(rc))
    {
        std::string state;
        // On a failure the caller gets the diagnostic in place of the value and puts it in its own
        // message.
        out_text = CorpusIodbcDiagnostic(SQL_HANDLE_STMT, in_statement, state);
        return false;
    }
    // NULL must be tested before the empty text: a NULL number has already been written as 0 and a
    // NULL text is empty, so either would otherwise pass for a real value.
    if (SQL_NULL_DATA == indicator)
    {
        out_text = "NULL";
    }
    else if (out_text.empty())
    {
        out_text = "(empty)";
    }
    return true;
}

// Only a failed record changes the exit code of the program; a pending one is counted and printed.
enum CorpusIodbcOutcome
{
    CORPUS_IODBC_PASSED,
    CORPUS_IODBC_PENDING,
    CORPUS_IODBC_FAILED
};

// Runs one query record; out_problem says what went wrong.
CorpusIodbcOutcome CorpusIodbcRun(SQLHDBC in_connection, const Varav::Tests::Corpus::Record& in_record,
                                  bool in_everyRefusalPending, std::string& out_problem)
{
    Varav::Tests::Corpus::QueryOptions options;
    if (!Varav::Tests::Corpus::ParseQueryOptions(in_record.m_header, options, out_problem))
    {
        return CORPUS_IODBC_FAILED;
    }
    SQLHSTMT statement = SQL_NULL_HSTMT;
    g_manager.AllocHandle(SQL_HANDLE_STMT, in_connection, &statement);
    std::vector<CorpusIodbcWChar> sql = CorpusIodbcWide(in_record.m_sql);
    CorpusIodbcOutcome outcome = CORPUS_IODBC_PASSED;
    const SQLRETURN rc = g_manager.ExecDirectW(statement, sql.data(), SQL_NTS);
    if (!SQL_SUCCEEDED(rc))
    {
        std::string state;
        // The diagnostic belongs to the statement, so it is read before the handle is freed. The
        // same call fills the state that is tested next.
        out_problem = "failed with " + CorpusIodbcDiagnostic(SQL_HANDLE_STMT, statement, state);
        const bool pending =
            ("HYC00" == state) && (in_everyRefusalPending || Varav::Tests::Corpus::MayBePending(in_record.m_sql));
        g_manager.FreeHandle(SQL_HANDLE_STMT, statement);
        return pending ? CORPUS_IODBC_PENDING : CORPUS_IODBC_FAILED;
    }
    SQLSMALLINT columns = 0;
    g_manager.NumResultCols(statement, &columns);
    std::vector<std::string> values;
    // There must be one letter for each column, because the loop below picks the letter by column
    // number. With 3 columns and 2 letters it would read past the letters, so a mismatch sets the
    // outcome and no row is fetched.
    if (static_cast<size_t>(columns) != options.m_letters.size())
    {
        out_problem = std::to_string(columns) + " columns, " + std::to_string(options.m_letters.size()) + " letters";
        outcome = CORPUS_IODBC_FAILED;
    }
    while (CORPUS_IODBC_PASSED == outcome)
    {
        const SQLRETURN fetched = g_manager.Fetch(statement);
        if (SQL_NO_DATA == fetched)
        {
            break;
        }
        if (!SQL_SUCCEEDED(fetched))
        {
            std::string state;
            out_problem = "fetch failed with " + CorpusIodbcDiagnostic(SQL_HANDLE_STMT, statement, state);
            outcome = CORPUS_IODBC_FAILED;
            break;
        }
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
        {
            std::string text;
            if (!CorpusIodbcReadValue(statement, column, options.m_letters[column - 1], text))
            {
                out_problem = "reading column " + std::to_string(column) + " failed with " + text;
                outcome = CORPUS_IODBC_FAILED;
                // This leaves only the loop over the columns; the changed outcome then ends the
                // loop over the rows.
                break;
            }
            // The values form one flat list, row after row: 2 rows of 3 columns give 6 entries.
            values.push_back(text);
        }
    }
    g_manager.FreeHandle(SQL_HANDLE_STMT, statement);
    if (CORPUS_IODBC_PASSED == outcome)
    {
        // An empty answer means that the rows match. The values are copies, so the statement can
        // be freed before this.
        out_problem = Varav::Tests::Corpus::CompareQuery(values, in_record.m_expected, options);
        outcome = out_problem.empty() ? CORPUS_IODBC_PASSED : CORPUS_IODBC_FAILED;
    }
    return outcome;
}

} // namespace

// Exits with 2 when the arguments or the setup are wrong, 1 when a file or a query failed and 0
// otherwise, also with pending queries.
int main(int argc, char** argv)
{
    int first = 1;
    const bool everyRefusalPending = (argc > 1) && (0 == std::strcmp(argv[1], "--every-refusal-pending"));
    if (everyRefusalPending)
    {
        ++first;
    }
    // The driver, the folder and at least one corpus file must follow the option. With the option
    // and one file argc is 5 and first is 2, which leaves exactly 3.
    if (argc - first < 3)
    {
        std::cerr << "usage: CorpusIodbc [--every-refusal-pending] <driver library> <work folder> <corpus file>...\n";
        return 2;
    }
    // Registering comes first, so that the environment variables are in place before iODBC is
    // loaded.
    CorpusIodbcRegister(Varav::Tests::Corpus::AbsolutePath(argv[first]), argv[first + 1]);
    CorpusIodbcLoad();
    bool failed = false;
    size_t passed = 0;
    size_t pending = 0;
    for (int i = first + 2; i < argc; ++i)
    {
        Varav::Tests::Corpus::CorpusFile file;
        if (!Varav::Tests::Corpus::LoadCorpus(Varav::Tests::Corpus::AbsolutePath(argv[i]), file, std::cout))
        {
            // A file that cannot be loaded fails the run, but the files after it are still run.
            failed = true;
            continue;
        }
        // The seed is part of the connection string, so each file gets an environment and a
        // connection of its own.
        SQLHENV environment = SQL_NULL_HENV;
        SQLHDBC connection = SQL_NULL_HDBC;
        g_manager.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
        // The version has to be set before a connection is allocated from the environment. The
        // number itself travels in the pointer argument.
        g_manager.SetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                             reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3)), 0);
        g_manager.AllocHandle(SQL_HANDLE_DBC, environment, &connection);
        std::vector<CorpusIodbcWChar> text =
            CorpusIodbcWide("DSN=VaravTest;UID=tester;PWD=secret;SEED=" + file.m_seed);
        CorpusIodbcWChar out[1024] = {0};
        SQLSMALLINT length = 0;
        // The size of the output buffer is given in characters, 1024, and not in bytes. Without a
        // window and with SQL_DRIVER_NOPROMPT an incomplete connection string gives an error
        // instead of a dialog.
        const SQLRETURN rc = g_manager.DriverConnectW(connection, nullptr, text.data(), SQL_NTS, out,
                                                      static_cast<SQLSMALLINT>(sizeof(out) / sizeof(out[0])),
                                                      &length, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc))
        {
            std::string state;
            std::cout << "FAILED connecting with " << file.m_seed << ": "
                      << CorpusIodbcDiagnostic(SQL_HANDLE_DBC, connection, state) << "\n";
            failed = true;
        }
        else
        {
            for (const Varav::Tests::Corpus::Record& record : file.m_records)
            {
                // Records of other kinds are passed over without being counted, so the totals at
                // the end cover queries alone.
                if (record.m_driverSkips || ("query" != record.m_header[0]))
                {
                    continue;
                }
                std::string problem;
                switch (CorpusIodbcRun(connection, record, everyRefusalPending, problem))
                {
                case CORPUS_IODBC_PASSED:
                    ++passed;
                    break;
                case CORPUS_IODBC_PENDING:
                    ++pending;
                    std::cout << "PENDING " << record.m_where << ": " << record.m_sql << "\n";
                    break;
                case CORPUS_IODBC_FAILED:
                    failed = true;
                    std::cout << "FAILED " << record.m_where << ": " << record.m_sql << "\n  " << problem << "\n";
                    break;
                }
            }
            g_manager.Disconnect(connection);
        }
        // A connection must be disconnected before it is freed, and freed before its environment.
        // A failed connect comes here directly, as there is nothing to disconnect.
        g_manager.FreeHandle(SQL_HANDLE_DBC, connection);
        g_manager.FreeHandle(SQL_HANDLE_ENV, environment);
    }
    std::cout << "CorpusIodbc: " << (failed ? "FAILED" : "passed") << "; " << passed << " queries passed, " << pending
              << " pending\n";
    return failed ? 1 : 0;
}
