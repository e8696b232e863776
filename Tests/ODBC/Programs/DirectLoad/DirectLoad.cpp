/*
 * Calls a driver library's ODBC entry points directly and gives the tests the helpers around those
 * calls. Prepare has to run first: it makes a temporary folder, and the settings, data-source and
 * captured stderr files go under the path it leaves in s_runDirectory. Load resolves a library's
 * entry points once and keeps the table; Odbc picks the test build's table, through which Handles,
 * the statement helpers and the diagnostics readers make their calls. The sleep and wait helpers
 * poll counters of the test store with ordinary statements. The remaining helpers read ELF symbol
 * names and convert or cut UTF-8 and UTF-16 text.
 */
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace VaravDirectLoad
{

namespace
{

// Empty until Prepare has run; paths built from it before then would start at the root folder.
std::string s_runDirectory;

int RemoveEntry(const char* in_path, const struct stat*, int, struct FTW*)
{
    // A non-zero result ends the nftw walk, so the first entry that cannot be removed stops the
    // cleanup.
    return ::remove(in_path);
}

void RemoveRunDirectory()
{
    // FTW_DEPTH visits a folder after its contents, since remove needs an empty folder. FTW_PHYS
    // does not follow symbolic links, so a link is removed and not its target.
    if (!s_runDirectory.empty())
    {
        ::nftw(s_runDirectory.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

void WriteFile(const std::string& in_path, const std::string& in_text)
{
    std::ofstream out(in_path, std::ios::binary | std::ios::trunc);
    out << in_text;
}

// Walks the section headers of an ELF image held in memory. The three types must match the image's
// class (32 or 64 bit), because the structure sizes set the stride through the tables.
template <class Header, class Section, class Symbol>
std::set<std::string> ReadDynamicSymbols(const std::string& in_image)
{
    std::set<std::string> names;
    const Header* header = reinterpret_cast<const Header*>(in_image.data());
    const char* base = in_image.data();
    const Section* sections = reinterpret_cast<const Section*>(base + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i)
    {
        if (SHT_DYNSYM != sections[i].sh_type)
        {
            continue;
        }
        // The sh_link of a dynamic symbol section is the index of its string table, and st_name is
        // an offset into that table.
        const Section& strings = sections[sections[i].sh_link];
        const Symbol* symbols = reinterpret_cast<const Symbol*>(base + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Symbol);
        // Entry 0 of an ELF symbol table is the reserved null symbol. A 240-byte table of 24-byte
        // symbols has 10 entries, of which 1 to 9 are looked at.
        for (size_t s = 1; s < count; ++s)
        {
            const Symbol& symbol = symbols[s];
            // Undefined symbols are imports from other libraries, and absolute ones belong to no
            // section, as the names of symbol versions do.
            if ((SHN_UNDEF == symbol.st_shndx) || (SHN_ABS == symbol.st_shndx) || (0 == symbol.st_name))
            {
                continue;
            }
            names.insert(std::string(base + strings.sh_offset + symbol.st_name));
        }
    }
    return names;
}

} // namespace

std::string TestLibraryPath()
{
    return VARAV_TEST_DRIVER_LIBRARY;
}

std::string ProductionLibraryPath()
{
    return VARAV_PRODUCTION_DRIVER_LIBRARY;
}

// Loads under a mutex, so threads that ask for the same library at once get one finished table.
// Missing names are remembered, so later calls for an incomplete library throw again without
// another dlopen.
const OdbcFunctions& Load(const std::string& in_path)
{
    static std::mutex s_mutex;
    static std::map<std::string, OdbcFunctions> s_loaded;
    static std::set<std::string> s_opened;
    static std::map<std::string, std::string> s_missing;
    std::lock_guard<std::mutex> guard(s_mutex);
    // Inserting into a std::map leaves its other elements in place, so tables handed out earlier
    // stay valid when another library is loaded.
    OdbcFunctions* functions = &s_loaded[in_path];
    if (s_opened.insert(in_path).second)
    {
        std::string& missing = s_missing[in_path];
        // RTLD_NOW makes an unresolved function fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the symbols out of the global scope, so two builds that export the same
        // names can be loaded side by side.
        void* library = ::dlopen(in_path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (nullptr == library)
        {
            std::fprintf(stderr, "cannot load %s: %s\n", in_path.c_str(), ::dlerror());
            std::abort();
        }
// The name serves both as the member of OdbcFunctions and, as a string, as the symbol to look up.
// A missing symbol is noted and the resolving goes on, so the exception lists all of them
// together.
#define VARAV_RESOLVE(name)                                                              \
    functions->name = reinterpret_cast<decltype(functions->name)>(::dlsym(library, #name)); \
    if (nullptr == functions->name)                                                          \
    {                                                                                        \
        missing += " " #name;                                                                \
    }
#define VARAV_RESOLVE_SINGLE(name, id) VARAV_RESOLVE(name)
// A pair named Foo fills both Foo and FooW.
#define VARAV_RESOLVE_PAIR(name, id) VARAV_RESOLVE(name) VARAV_RESOLVE(name##W)
        VARAV_ODBC_SINGLE_EXPORTS(VARAV_RESOLVE_SINGLE)
        VARAV_ODBC_PAIR_EXPORTS(VARAV_RESOLVE_PAIR)
#undef VARAV_RESOLVE_PAIR
#undef VARAV_RESOLVE_SINGLE
#undef VARAV_RESOLVE
    }
    // A library without an entry point fails each case that calls it, not the whole program.
    if (!s_missing[in_path].empty())
    {
        throw std::runtime_error(in_path + " lacks entry points:" + s_missing[in_path]);
    }
    return *functions;
}

// Goes through Load on each call, so it takes the mutex and throws when the test build lacks entry
// points.
const OdbcFunctions& Odbc()
{
    return Load(TestLibraryPath());
}

std::set<std::string> DefinedDynamicSymbols(const std::string& in_path)
{
    std::ifstream in(in_path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string image = content.str();
    // The size test comes first so that the identification bytes can be read. A file that cannot
    // be opened leaves an empty image and so gives an empty set, like a file that is not ELF.
    if ((image.size() < EI_NIDENT) || (0 != std::memcmp(image.data(), ELFMAG, SELFMAG)))
    {
        return std::set<std::string>();
    }
    if (ELFCLASS64 == image[EI_CLASS])
    {
        return ReadDynamicSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(image);
    }
    return ReadDynamicSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(image);
}

const std::string& RunDirectory()
{
    return s_runDirectory;
}

// Each call replaces the whole file, so lines from an earlier call do not carry over. The extra
// lines come last and fall in the "Driver" section unless they open another one.
void WriteDriverSettings(const std::string& in_extraLines, const std::string& in_logLevel)
{
    const std::string path = s_runDirectory + "/varav.ini";
    WriteFile(path, "[Driver]\n"
                    "DriverManagerEncoding=UTF-16\n"
                    "ANSIENCODING=UTF-8\n"
                    "LogLevel=" + in_logLevel + "\n"
                    "LogPath=" + s_runDirectory + "\n"
                    // No driver manager is loaded here to read odbc.ini: its installer library is.
                    "ODBCInstLib=libodbcinst.so.2\n" + in_extraLines);
    ::setenv("KOLVOINI", path.c_str(), 1);
}

void Prepare()
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/varav-directload-XXXXXX";
    if (nullptr == ::mkdtemp(pattern))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    s_runDirectory = pattern;
    // Registered after s_runDirectory was constructed, so the handler runs before that string is
    // destroyed at exit.
    std::atexit(RemoveRunDirectory);
    WriteDriverSettings();
    WriteFile(s_runDirectory + "/odbcinst.ini", "[VaravTestDriver]\nDriver=" + TestLibraryPath() + "\n");
    // Both data sources name the section that odbcinst.ini has just defined, so they lead to the
    // same test library and differ in their settings.
    WriteFile(s_runDirectory + "/odbc.ini", std::string("[") + kDsn + "]\nDriver=VaravTestDriver\nSERVER=local\n\n[" + kOtherDsn +
                  "]\nDriver=VaravTestDriver\nSERVER=other\nMODE=safe\n");
    ::setenv("ODBCSYSINI", s_runDirectory.c_str(), 1);
    ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
    ::setenv("ODBCINI", (s_runDirectory + "/odbc.ini").c_str(), 1);
    ::unsetenv("VARAV_TESTSTORE_SETTINGS");
}

void OpenTransaction(SQLHDBC in_dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // A failed ASSERT returns from this function alone; the caller carries on and has to check for
    // the failure itself if it matters.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, in_dbc, &stmt));
    SQLCHAR text[] = "COUNT 1";
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecDirect(stmt, text, SQL_NTS));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
}

SQLRETURN ExecText(SQLHSTMT in_stmt, const std::string& in_text)
{
    // SQLExecDirect takes a non-const pointer, hence the copy. SQL_NTS makes the text end at its
    // first zero character.
    std::string text(in_text);
    return Odbc().SQLExecDirect(in_stmt, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS);
}

SQLRETURN PrepareText(SQLHSTMT in_stmt, const std::string& in_text)
{
    std::string text(in_text);
    return Odbc().SQLPrepare(in_stmt, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS);
}

namespace
{

// The count a counting statement of the test store ("SLEEPS", "WAITS") answers on in_stmt, or
// -1 after a failure.
SQLLEN ReadCount(SQLHSTMT in_stmt, const std::string& in_verb)
{
    // A count of none is a statement that affected no row: SQL_NO_DATA.
    const SQLRETURN rc = ExecText(in_stmt, in_verb);
    if ((SQL_SUCCESS != rc) && (SQL_NO_DATA != rc))
    {
        ADD_FAILURE() << in_verb << " answered " << rc;
        return -1;
    }
    SQLLEN count = 0;
    if (SQL_SUCCESS == rc)
    {
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(in_stmt, &count));
    }
    // SQL_CLOSE keeps the statement allocated, so AwaitCountBeyond can run the verb on it again.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(in_stmt, SQL_CLOSE));
    return count;
}

// Returns once the count on in_stmt is beyond in_before (or could not be read, which has failed
// the test already). The test's watchdog ends a wait that never ends.
void AwaitCountBeyond(SQLHSTMT in_stmt, const std::string& in_verb, SQLLEN in_before)
{
    for (;;)
    {
        const SQLLEN count = ReadCount(in_stmt, in_verb);
        // With in_before 3, a count of 3 polls again and 4 returns. A failed read gives -1, which
        // must end the loop here because it would never exceed in_before.
        if ((count < 0) || (count > in_before))
        {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

SQLLEN SleepsBegun()
{
    Handles handles;
    handles.ConnectAndAllocate();
    return ReadCount(handles.stmt, "SLEEPS");
}

void AwaitSleepBeyond(SQLLEN in_before)
{
    // One connection serves the whole wait, so the polling does not reconnect each time.
    Handles handles;
    handles.ConnectAndAllocate();
    AwaitCountBeyond(handles.stmt, "SLEEPS", in_before);
}

SQLLEN WaitsBegun(SQLHSTMT in_reader)
{
    return ReadCount(in_reader, "WAITS");
}

void AwaitWaitBeyond(SQLHSTMT in_reader, SQLLEN in_before)
{
    AwaitCountBeyond(in_reader, "WAITS", in_before);
}

ScopedStoreSettings::ScopedStoreSettings(const std::string& in_text)
{
    const char* previous = std::getenv("VARAV_TESTSTORE_SETTINGS");
    // Unset and empty are kept apart, so the destructor can remove a variable that was not there
    // before.
    m_hadValue = (nullptr != previous);
    // Copied before setenv, which may invalidate the pointer getenv returned. Nested objects must
    // end in reverse order for each to put back the right text.
    m_previous = m_hadValue ? previous : "";
    ::setenv("VARAV_TESTSTORE_SETTINGS", in_text.c_str(), 1);
}

ScopedStoreSettings::~ScopedStoreSettings()
{
    if (m_hadValue)
    {
        ::setenv("VARAV_TESTSTORE_SETTINGS", m_previous.c_str(), 1);
    }
    else
    {
        ::unsetenv("VARAV_TESTSTORE_SETTINGS");
    }
}

// Redirects descriptor 2 itself, so output written past the stdio stream, as by the driver
// library, is caught too. Captures share one file, so they must not overlap.
StderrCapture::StderrCapture() : m_done(false)
{
    m_path = s_runDirectory + "/stderr.txt";
    // Text buffered before the capture has to go to the old target, not into the file.
    std::fflush(stderr);
    m_savedFd = ::dup(2);
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
}

StderrCapture::~StderrCapture()
{
    // Restores standard error if the test never called Text; the returned string is dropped.
    Text();
}

std::string StderrCapture::Text()
{
    // The first call ends the capture; later ones just read the file again, as the saved
    // descriptor is closed by then.
    if (!m_done)
    {
        // Flushed while descriptor 2 still leads to the file, or buffered text would miss the
        // capture.
        std::fflush(stderr);
        ::dup2(m_savedFd, 2);
        ::close(m_savedFd);
        m_done = true;
    }
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<DiagRecord> ReadDiagnostics(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::vector<DiagRecord> records;
    // Diagnostic records count from 1. The loop ends at the first call that does not succeed,
    // normally SQL_NO_DATA after the last record, and the bound of 49 records stops it otherwise.
    for (SQLSMALLINT number = 1; number < 50; ++number)
    {
        SQLCHAR state[6] = {0};
        SQLCHAR text[1024] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = Odbc().SQLGetDiagRec(in_type, in_handle, number, state, &native, text,
                                                  sizeof(text), &length);
        // SQL_SUCCESS_WITH_INFO passes as well, so a message too long for the buffer is kept in
        // its cut form.
        if (!SQL_SUCCEEDED(rc))
        {
            break;
        }
        records.push_back(DiagRecord{reinterpret_cast<char*>(state), native, reinterpret_cast<char*>(text)});
    }
    return records;
}

std::string ReadDiagnosticText(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::string text;
    for (const DiagRecord& record : ReadDiagnostics(in_type, in_handle))
    {
        text += record.text + "\n";
    }
    return text;
}

std::vector<std::string> ReadStates(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::vector<std::string> states;
    for (const DiagRecord& record : ReadDiagnostics(in_type, in_handle))
    {
        states.push_back(record.sqlState);
    }
    return states;
}

// Expects well-formed UTF-8: the lead byte alone decides how many bytes are read after it.
std::u16string ToUtf16(const std::string& in_utf8)
{
    std::u16string result;
    for (size_t i = 0; i < in_utf8.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(in_utf8[i]);
        const int extra = (lead < 0x80) ? 0 : (lead < 0xE0) ? 1 : (lead < 0xF0) ? 2 : 3;
        // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
        // 0x0F, so code goes from 0x2 to 0x82 to 0x20AC.
        uint32_t code = (0 == extra) ? lead : (lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
        {
            code = (code << 6) | (static_cast<unsigned char>(in_utf8[i + k]) & 0x3F);
        }
        i += 1 + extra;
        if (code >= 0x10000)
        {
            // Beyond 16 bits a surrogate pair is needed: 0x1F600 becomes 0xF600, whose upper bits
            // 0x3D give D83D and lower ten bits 0x200 give DE00.
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

std::string ToUtf8(const std::u16string& in_utf16)
{
    std::string result;
    for (size_t i = 0; i < in_utf16.size(); ++i)
    {
        uint32_t code = in_utf16[i];
        if ((code >= 0xD800) && (code < 0xDC00) && (i + 1 < in_utf16.size()))
        {
            // Joins a surrogate pair and steps over its second unit: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (in_utf16[++i] - 0xDC00);
        }
        if (code < 0x80)
        {
            result.push_back(static_cast<char>(code));
        }
        else if (code < 0x800)
        {
            // The lead byte carries the top bits and each later byte six more: 0xE9 becomes C3 A9.
            result.push_back(static_cast<char>(0xC0 | (code >> 6)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else if (code < 0x10000)
        {
            result.push_back(static_cast<char>(0xE0 | (code >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else
        {
            result.push_back(static_cast<char>(0xF0 | (code >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

// The longest prefix of whole UTF-8 characters that fits in in_bytes bytes.
std::string Utf8Prefix(const std::string& in_text, size_t in_bytes)
{
    size_t end = 0;
    while (end < in_text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(in_text[end]);
        const size_t size = (lead < 0x80) ? 1 : (lead < 0xE0) ? 2 : (lead < 0xF0) ? 3 : 4;
        // A character is taken whole or not at all: for "a" and a three-byte character with
        // in_bytes 3, end stops at 1, since 1 + 3 exceeds 3.
        if (end + size > in_bytes)
        {
            break;
        }
        end += size;
    }
    return in_text.substr(0, end);
}

// The longest prefix of whole UTF-16 characters that fits in in_units code units.
std::u16string Utf16Prefix(const std::u16string& in_text, size_t in_units)
{
    size_t end = std::min(in_units, in_text.size());
    // A cut right after a high surrogate would split a pair, so the cut moves back one unit. For
    // "a" and a pair with in_units 2, end goes from 2 to 1.
    if ((end > 0) && (end < in_text.size()) && (in_text[end - 1] >= 0xD800) && (in_text[end - 1] < 0xDC00))
    {
        --end;
    }
    return in_text.substr(0, end);
}

Handles::Handles(SQLINTEGER in_odbcVersion)
{
    const OdbcFunctions& odbc = Odbc();
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    // ODBC wants the version set before a connection is allocated on the environment. The number
    // itself travels in the pointer argument.
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                              reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(in_odbcVersion)), 0));
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
}

// Frees children before their parents and disconnects before freeing the connection. The null
// checks cover a partly built object; a test that frees a handle itself must set the member back
// to null, or it is freed twice.
Handles::~Handles()
{
    const OdbcFunctions& odbc = Odbc();
    if (SQL_NULL_HDESC != desc)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_DESC, desc);
    }
    if (SQL_NULL_HSTMT != stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    if (connected)
    {
        odbc.SQLDisconnect(dbc);
    }
    if (SQL_NULL_HDBC != dbc)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (SQL_NULL_HENV != env)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
}

SQLRETURN Handles::Connect(const char* in_user, const char* in_password)
{
    const SQLRETURN rc = Odbc().SQLConnect(
        dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kDsn)), SQL_NTS,
        reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_user)), SQL_NTS,
        reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_password)), SQL_NTS);
    // Also true for SQL_SUCCESS_WITH_INFO, since that connection is open and has to be
    // disconnected too.
    connected = SQL_SUCCEEDED(rc);
    return rc;
}

void Handles::ConnectAndAllocate()
{
    // The statement and the descriptor need an open connection. Each ASSERT leaves this method at
    // the first failure, with the later handles still null for the destructor.
    ASSERT_EQ(SQL_SUCCESS, Connect());
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DESC, dbc, &desc));
}

} // namespace VaravDirectLoad
