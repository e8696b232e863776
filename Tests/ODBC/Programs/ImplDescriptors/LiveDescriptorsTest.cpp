// Descriptors of a real statement of the driver, linked into this program: the parameter
// descriptor filled by the test store's description of its parameters, the row descriptor over
// the test store's typed columns, and the search for parameters sent at execution, each read
// back through the descriptor functions.
#include "DSI/BadStateException.h"
#include "DSI/CallbackException.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Driver.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "TestStoreTypes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

using namespace Varav;
using namespace Varav::ODBC;

namespace
{

// A connection and a statement of the driver, with the objects behind their descriptors.
struct LiveDescriptorsTest : ::testing::Test
{
    // The settings file is written and KOLVOINI set before a test allocates its first environment,
    // so that the driver finds the path in place when it starts.
    static void SetUpTestSuite()
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/varav-impldesc-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        s_folder = pattern;
        const std::string settings = s_folder + "/varav.ini";
        FILE* file = std::fopen(settings.c_str(), "w");
        ASSERT_NE(nullptr, file);
        std::fprintf(file,
                     "[Driver]\nDriverManagerEncoding=UTF-16\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=%s\n",
                     s_folder.c_str());
        // Closing flushes the buffered text to disk; until then a reader could find the file
        // empty.
        std::fclose(file);
        ::setenv("KOLVOINI", settings.c_str(), 1);
    }

    static void TearDownTestSuite()
    {
        // The file goes first, because rmdir removes a directory only when it is empty.
        std::remove((s_folder + "/varav.ini").c_str());
        ::rmdir(s_folder.c_str());
    }

    void SetUp() override
    {
        ASSERT_EQ(SQL_SUCCESS, ::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
        // ODBC wants the version set before a connection is allocated from the environment; the
        // other order is a function sequence error.
        ASSERT_EQ(SQL_SUCCESS,
                  ::SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        ASSERT_EQ(SQL_SUCCESS, ::SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
        SQLCHAR text[] = "DRIVER={VaravTestDriver};SERVER=local;UID=tester;PWD=secret";
        ASSERT_TRUE(SQL_SUCCEEDED(
            ::SQLDriverConnect(dbc, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
        ASSERT_EQ(SQL_SUCCESS, ::SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
        // These four descriptors are allocated implicitly with the statement and go with it, which
        // is why TearDown frees none of them.
        ASSERT_EQ(SQL_SUCCESS, ::SQLGetStmtAttr(stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, ::SQLGetStmtAttr(stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, ::SQLGetStmtAttr(stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, ::SQLGetStmtAttr(stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr));
        // The maps turn the handles into the driver's own objects. This works because the program
        // calls the driver directly: a driver manager would hand out handles of its own, which the
        // maps do not know.
        Driver* driver = Driver::GetDriver();
        apdObject = driver->GetAppDescriptorMap().MapDescriptorHandle(apd);
        // The map serves both kinds of implementation descriptor, so the cast also checks the
        // kind: a handle of the wrong one gives null and fails the assertions below.
        irdObject = dynamic_cast<ImplRowDescriptor*>(driver->GetImplDescriptorMap().MapDescriptorHandle(ird));
        ipdObject =
            dynamic_cast<ImplParamDescriptor*>(driver->GetImplDescriptorMap().MapDescriptorHandle(ipd));
        ASSERT_NE(nullptr, apdObject);
        ASSERT_NE(nullptr, irdObject);
        ASSERT_NE(nullptr, ipdObject);
    }

    void TearDown() override
    {
        // The row descriptor never owns the columns it describes.
        if (nullptr != irdObject)
        {
            // A test body that stops early at a failed assertion has already destroyed its
            // columns, so the pointer to them is dropped before the statement is freed. The null
            // check covers a SetUp that failed before finding the object.
            irdObject->PopulateRecords(nullptr);
        }
        ::SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        ::SQLDisconnect(dbc);
        ::SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        ::SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    // Gives the SQLSTATE of the first diagnostic record, five characters and a terminator, or an
    // empty string when the handle has no record.
    std::string State(SQLSMALLINT in_type, SQLHANDLE in_handle)
    {
        SQLCHAR state[6] = {0};
        SQLCHAR text[256] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                ::SQLGetDiagRec(in_type, in_handle, 1, state, &native, text, sizeof(text), &length)))
        {
            return std::string();
        }
        return reinterpret_cast<char*>(state);
    }

    SQLSMALLINT Small(SQLHDESC in_desc, SQLSMALLINT in_record, SQLSMALLINT in_field)
    {
        // No test expects -999, so a call that fails without writing the field cannot pass for a
        // right answer.
        SQLSMALLINT value = -999;
        EXPECT_EQ(SQL_SUCCESS,
                  ::SQLGetDescField(in_desc, in_record, in_field, &value, sizeof(value), nullptr));
        return value;
    }

    static std::string s_folder;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLHDESC ard = SQL_NULL_HDESC;
    SQLHDESC apd = SQL_NULL_HDESC;
    SQLHDESC ird = SQL_NULL_HDESC;
    SQLHDESC ipd = SQL_NULL_HDESC;
    // Borrowed from the driver's maps and tied to the statement's descriptors, so they must not be
    // deleted here or used after the statement is freed.
    AppDescriptor* apdObject = nullptr;
    ImplRowDescriptor* irdObject = nullptr;
    ImplParamDescriptor* ipdObject = nullptr;
};

std::string LiveDescriptorsTest::s_folder;

TEST_F(LiveDescriptorsTest, ParameterDescriptorFilledByTheStore)
{
    TestStore::TestStoreQueryExecutor executor;
    ipdObject->PopulateParameters(executor);
    // Record 0 is the descriptor's header, where the count lives; the parameters themselves are
    // numbered from 1.
    EXPECT_EQ(3, Small(ipd, 0, SQL_DESC_COUNT));
    struct Case
    {
        SQLSMALLINT record;
        SQLSMALLINT type;
        SQLSMALLINT parameterType;
        SQLSMALLINT nullable;
    };
    // The three parameters differ in type, direction and nullability alike, so a value read from
    // the wrong record shows up in each column.
    const Case kCases[] = {
        {1, SQL_INTEGER, SQL_PARAM_INPUT, SQL_NO_NULLS},
        {2, SQL_VARCHAR, SQL_PARAM_OUTPUT, SQL_NULLABLE},
        {3, SQL_DECIMAL, SQL_PARAM_INPUT_OUTPUT, SQL_NULLABLE_UNKNOWN},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.type, Small(ipd, c.record, SQL_DESC_CONCISE_TYPE));
        EXPECT_EQ(c.parameterType, Small(ipd, c.record, SQL_DESC_PARAMETER_TYPE));
        EXPECT_EQ(c.nullable, Small(ipd, c.record, SQL_DESC_NULLABLE));
    }
    SQLCHAR name[32] = {0};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLLEN length = 0;
    EXPECT_EQ(SQL_SUCCESS, ::SQLGetDescRec(ipd, 2, name, sizeof(name), &nameLength, &type, nullptr, &length,
                                           nullptr, nullptr, nullptr));
    EXPECT_EQ(std::string("RESULT_TEXT"), reinterpret_cast<char*>(name));
    // The length counts the characters of RESULT_TEXT without the terminator.
    EXPECT_EQ(11, nameLength);
    EXPECT_EQ(SQL_VARCHAR, type);
    // Registrations outside a population, and of parameter 0, are refused.
    EXPECT_THROW(ipdObject->RegisterParameter(1), DSI::BadStateException);
    // The same moment gives a different exception for 0 than for 1, so the parameter number is
    // checked before the state.
    EXPECT_THROW(ipdObject->RegisterParameter(0), DSI::CallbackException);
}

TEST_F(LiveDescriptorsTest, RowDescriptorOverTheStoresColumns)
{
    SQLSMALLINT count = 0;
    // Nothing has been prepared or populated yet, and HY007 is the state for a row descriptor
    // whose statement is not prepared.
    EXPECT_EQ(SQL_ERROR, ::SQLGetDescField(ird, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ("HY007", State(SQL_HANDLE_DESC, ird));
    Support::AutoPtr<DSI::DSIResultSetColumns> columns = TestStore::TestStoreTypes::MakeColumns();
    // The descriptor keeps using these columns without owning them, so the AutoPtr has to stay
    // alive until the records are replaced below.
    irdObject->PopulateRecords(columns.Get());
    const SQLSMALLINT columnCount = static_cast<SQLSMALLINT>(columns->GetColumnCount());
    EXPECT_EQ(columnCount, Small(ird, 0, SQL_DESC_COUNT));
    // A wide column's octet length in the manager's UTF-16, through the wide and narrow forms.
    SQLLEN octets = 0;
    EXPECT_EQ(SQL_SUCCESS, ::SQLGetDescField(ird, 5, SQL_DESC_OCTET_LENGTH, &octets, 0, nullptr));
    // 100 octets are 50 UTF-16 units of two bytes each.
    EXPECT_EQ(100, octets);
    SQLWCHAR wideName[32] = {0};
    SQLINTEGER nameBytes = 0;
    EXPECT_EQ(SQL_SUCCESS, ::SQLGetDescFieldW(ird, 5, SQL_DESC_NAME, wideName, sizeof(wideName), &nameBytes));
    // The wide form reports bytes, not characters: ten letters at two bytes make 20.
    EXPECT_EQ(static_cast<SQLINTEGER>(2 * std::string("C_WVARCHAR").size()), nameBytes);
    SQLLEN value = 0;
    // A record past the count is the end of the data and not an error, unlike the record field
    // asked of the header just below.
    EXPECT_EQ(SQL_NO_DATA, ::SQLGetDescField(ird, static_cast<SQLSMALLINT>(columnCount + 1), SQL_DESC_TYPE,
                                             &value, 0, nullptr));
    EXPECT_EQ(SQL_ERROR, ::SQLGetDescField(ird, 0, SQL_DESC_TYPE, &value, 0, nullptr));
    EXPECT_EQ("07009", State(SQL_HANDLE_DESC, ird));
    // The row description copies into an application descriptor: SQL types that are no C type
    // take their default C type.
    EXPECT_EQ(SQL_SUCCESS, ::SQLCopyDesc(ird, ard));
    EXPECT_EQ(columnCount, Small(ard, 0, SQL_DESC_COUNT));
    // Column 5 is the wide column read above; its SQL type has no C type of the same code, so the
    // copy shows SQL_C_WCHAR.
    EXPECT_EQ(SQL_C_WCHAR, Small(ard, 5, SQL_DESC_CONCISE_TYPE));
    // A result without columns has nothing to count.
    irdObject->PopulateRecords(nullptr);
    // The same read gave HY007 before the first population; once populated, even with null, the
    // descriptor answers SQL_NO_DATA instead.
    EXPECT_EQ(SQL_NO_DATA, ::SQLGetDescField(ird, 0, SQL_DESC_COUNT, &count, 0, nullptr));
}

TEST_F(LiveDescriptorsTest, UnbindingRecordsKeepsTheCountAtTheHighest)
{
    // Setting the concise type is enough to create the record and raise the count to it.
    auto bind = [&](SQLSMALLINT in_record)
    {
        ASSERT_EQ(SQL_SUCCESS, ::SQLSetDescField(apd, in_record, SQL_DESC_CONCISE_TYPE,
                                                 reinterpret_cast<SQLPOINTER>(SQL_C_LONG), 0));
    };
    bind(1);
    bind(3);
    // Record 2 was never bound, so the count falls from 3 past the gap to 1.
    apdObject->DropRecord(3);
    EXPECT_EQ(1, Small(apd, 0, SQL_DESC_COUNT));
    bind(2);
    EXPECT_EQ(2, Small(apd, 0, SQL_DESC_COUNT));
    bind(3);
    // Dropping a record below the highest leaves the count at 3; dropping 3 afterwards passes over
    // the missing 2 and ends at 1.
    apdObject->DropRecord(2);
    EXPECT_EQ(3, Small(apd, 0, SQL_DESC_COUNT));
    apdObject->DropRecord(3);
    EXPECT_EQ(1, Small(apd, 0, SQL_DESC_COUNT));
    // Dropping a record that does not exist changes nothing.
    apdObject->DropRecord(7);
    EXPECT_EQ(1, Small(apd, 0, SQL_DESC_COUNT));
    // Cleared first, so that the flag found set below can come only from the drop.
    apdObject->SetModifiedBoundColumns(false);
    apdObject->DropRecord(1);
    EXPECT_TRUE(apdObject->HasModifiedBoundColumns());
    SQLSMALLINT count = -1;
    EXPECT_EQ(SQL_SUCCESS, ::SQLGetDescField(apd, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(0, count);
}

TEST_F(LiveDescriptorsTest, ParametersSentAtExecution)
{
    // Three rows of two parameters bound by column; row 2 ignored by the operation array.
    SQLINTEGER first[3] = {0};
    SQLCHAR second[3][16] = {{0}};
    SQLLEN firstLengths[3] = {4, SQL_DATA_AT_EXEC, 4};
    // SQL_LEN_DATA_AT_EXEC(10) is -110 and SQL_DATA_AT_EXEC is -2; the search has to recognise
    // both forms.
    SQLLEN secondLengths[3] = {SQL_LEN_DATA_AT_EXEC(10), SQL_DATA_AT_EXEC, SQL_NULL_DATA};
    SQLUSMALLINT operations[3] = {SQL_PARAM_PROCEED, SQL_PARAM_IGNORE, SQL_PARAM_PROCEED};
    // One array serves as both length and indicator, the last two arguments, so a marker in it is
    // seen through either pointer.
    ASSERT_EQ(SQL_SUCCESS,
              ::SQLSetDescRec(apd, 1, SQL_C_LONG, 0, 4, 0, 0, first, firstLengths, firstLengths));
    ASSERT_EQ(SQL_SUCCESS,
              ::SQLSetDescRec(apd, 2, SQL_C_CHAR, 0, 16, 0, 0, second, secondLengths, secondLengths));
    ASSERT_EQ(SQL_SUCCESS,
              ::SQLSetStmtAttr(stmt, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(3), 0));
    ASSERT_EQ(SQL_SUCCESS, ::SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_OPERATION_PTR, operations, 0));
    std::pair<SQLULEN, SQLSMALLINT> position(0, 0);
    // True starts the search at the beginning, false goes on after the given position. The pair is
    // row and parameter, both counted from 1: row 1 has the plain length 4 first, so the first hit
    // is parameter 2.
    ASSERT_TRUE(apdObject->FindNextNeedDataAtExecParamValue(true, position));
    EXPECT_EQ(std::make_pair(SQLULEN(1), SQLSMALLINT(2)), position);
    // Row 2 is ignored, and row 3's second value is null.
    EXPECT_FALSE(apdObject->FindNextNeedDataAtExecParamValue(false, position));
    // Without the operation array row 2 is reached; its offsets follow column binding.
    ASSERT_EQ(SQL_SUCCESS, ::SQLSetStmtAttr(stmt, SQL_ATTR_PARAM_OPERATION_PTR, nullptr, 0));
    // Set again to the last hit, so the next search does not depend on what the failed one left in
    // position.
    position = std::make_pair(SQLULEN(1), SQLSMALLINT(2));
    ASSERT_TRUE(apdObject->FindNextNeedDataAtExecParamValue(false, position));
    EXPECT_EQ(std::make_pair(SQLULEN(2), SQLSMALLINT(1)), position);
    // Row 2 lies one row in, so with column binding each offset is one element: sizeof(SQLLEN) for
    // the lengths, 4 bytes for the first values and 16 for the second.
    EXPECT_EQ(static_cast<SQLLEN>(sizeof(SQLLEN)), apdObject->GetLengthOffset(1));
    EXPECT_EQ(4, apdObject->GetDataOffset(1));
    ASSERT_TRUE(apdObject->FindNextNeedDataAtExecParamValue(false, position));
    EXPECT_EQ(std::make_pair(SQLULEN(2), SQLSMALLINT(2)), position);
    EXPECT_EQ(16, apdObject->GetDataOffset(2));
    // Row 3 holds the length 4 and a null, so the search runs out there.
    EXPECT_FALSE(apdObject->FindNextNeedDataAtExecParamValue(false, position));
}

} // namespace
