// Explicit descriptors shared between statements and roles, freed while in use, and copies
// between every kind of descriptor, also from two threads at once.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Packs an integer into the pointer argument that the ODBC set calls take for integer attributes
// and fields. SharingValue(9) passes the number 9 itself, not the address of a 9, so nothing has
// to stay alive after the call.
SQLPOINTER SharingValue(SQLLEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// Builds the list a test compares with ReadStates. Null gives an empty list, meaning no diagnostic
// record may be present; "HY024" gives a list of exactly one, so an extra record fails the
// comparison just as a wrong state does.
std::vector<std::string> SharingStates(const char* in_state)
{
    return (nullptr == in_state) ? std::vector<std::string>() : std::vector<std::string>{in_state};
}

// Returns the descriptor that currently fills a role of the statement, so the answer changes when
// an explicit descriptor is attached. It uses EXPECT because a fatal ASSERT cannot be used in a
// function that returns a value; the handle starts as null in case the call fails.
SQLHDESC StatementDesc(SQLHSTMT in_stmt, SQLINTEGER in_attribute)
{
    SQLHDESC handle = SQL_NULL_HDESC;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(in_stmt, in_attribute, &handle, 0, nullptr));
    return handle;
}

// Reads a two-byte field. Record 0 addresses the header, as for SQL_DESC_COUNT, and columns or
// parameters start at record 1. The start value -999 matches none of the expected values, so a
// call that writes nothing also fails the caller's comparison.
SQLSMALLINT SmallField(SQLHDESC in_desc, SQLSMALLINT in_record, SQLSMALLINT in_field)
{
    SQLSMALLINT value = -999;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDescField(in_desc, in_record, in_field, &value, sizeof(value), nullptr));
    return value;
}

// The array size is a header field of type SQLULEN, so it needs a wider buffer than the two bytes
// SmallField offers.
SQLULEN ArraySize(SQLHDESC in_desc)
{
    SQLULEN value = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(in_desc, 0, SQL_DESC_ARRAY_SIZE, &value, 0, nullptr));
    return value;
}

// A second statement on the same connection, freed at the end.
struct SecondStatement
{
    explicit SecondStatement(SQLHDBC in_dbc)
    {
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, in_dbc, &stmt));
    }
    // Runs at the end of the scope, also when an ASSERT leaves the test early. A local object of
    // this type therefore goes before the fixture and its connection. The null check covers an
    // allocation that failed.
    ~SecondStatement()
    {
        if (SQL_NULL_HSTMT != stmt)
        {
            Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        }
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
};

// Each test gets a fixture object of its own, so changes to its statement and its explicit
// descriptor never carry over to another test.
struct DescriptorSharingTest : ::testing::Test
{
    void SetUp() override { handles.ConnectAndAllocate(); }

    // Frees the explicit descriptor and clears the handle, so that a later look at handles.desc
    // shows it is gone. The ASSERT ends only this helper, not the calling test, and on failure the
    // handle keeps its value.
    void FreeDescriptor()
    {
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DESC, handles.desc));
        handles.desc = SQL_NULL_HDESC;
    }

    Handles handles;
};

// Each case attaches one explicit descriptor to a set of roles, optionally gives some up, writes
// through the descriptor and frees it. Afterwards each role must hold the statement's own
// descriptor again, whatever path led there.
TEST_F(DescriptorSharingTest, ExplicitDescriptorInEachRoleAndFreedWhileInUse)
{
    struct Case
    {
        const char* name;
        // Roles of the first statement and the second, before the descriptor is freed.
        bool firstRow;
        bool firstParam;
        bool secondRow;
        // Roles the first statement gives up again before the free.
        bool dropRow;
        bool dropParam;
    };
    // In the last case the first statement takes both roles and the second one takes ARD, then the
    // first gives up APD. The free still has to reset two roles on two statements, so losing one
    // role must not make the descriptor forget the other holders.
    const Case kCases[] = {
        {"ARD of one statement", true, false, false, false, false},
        {"APD of one statement", false, true, false, false, false},
        {"ARD of two statements", true, false, true, false, false},
        {"ARD and APD of one statement", true, true, false, false, false},
        // The statement keeps the descriptor as ARD after giving up the APD role: freeing the
        // descriptor must still reach it.
        {"ARD and APD, APD given up", true, true, false, false, true},
        {"ARD and APD, ARD given up", true, true, false, true, false},
        {"ARD and APD of one, ARD of another, APD given up", true, true, true, false, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The first case uses the descriptor from SetUp. FreeDescriptor clears the handle at the
        // end of each pass, so later cases allocate a new one here.
        if (SQL_NULL_HDESC == handles.desc)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DESC, handles.dbc, &handles.desc));
        }
        SecondStatement second(handles.dbc);
        // These handles must be read before anything is attached, while each role still holds the
        // statement's own descriptor. They are the expected values after the free. The first
        // statement is reused by all cases, so each case also starts from what the previous free
        // restored.
        const SQLHDESC ownArd = StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC);
        const SQLHDESC ownApd = StatementDesc(handles.stmt, SQL_ATTR_APP_PARAM_DESC);
        const SQLHDESC secondArd = StatementDesc(second.stmt, SQL_ATTR_APP_ROW_DESC);
        if (c.firstRow)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_APP_ROW_DESC, handles.desc, 0));
        }
        if (c.firstParam)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_APP_PARAM_DESC, handles.desc, 0));
        }
        if (c.secondRow)
        {
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLSetStmtAttr(second.stmt, SQL_ATTR_APP_ROW_DESC, handles.desc, 0));
        }
        if (c.dropRow)
        {
            // A null descriptor as the value gives up the explicit one and returns the role to the
            // statement's own.
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_APP_ROW_DESC, nullptr, 0));
        }
        if (c.dropParam)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_APP_PARAM_DESC, nullptr, 0));
        }
        // One descriptor seen through every role that holds it.
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetDescField(handles.desc, 0, SQL_DESC_ARRAY_SIZE, SharingValue(9), 0));
        // The row array size of a statement is stored in the header of its current ARD, so the 9
        // written to the descriptor must show up here. If the row role was never taken or was
        // given up, the statement reads its own ARD and the check does not apply.
        if (c.firstRow && !c.dropRow)
        {
            SQLULEN size = 0;
            EXPECT_EQ(SQL_SUCCESS,
                      Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_ROW_ARRAY_SIZE, &size, 0, nullptr));
            EXPECT_EQ(9u, size);
        }
        FreeDescriptor();
        // Every role is back with the statement's own descriptors, which work.
        EXPECT_EQ(ownArd, StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC));
        EXPECT_EQ(ownApd, StatementDesc(handles.stmt, SQL_ATTR_APP_PARAM_DESC));
        EXPECT_EQ(secondArd, StatementDesc(second.stmt, SQL_ATTR_APP_ROW_DESC));
        // The three sizes differ so that a mixed-up role shows. If the parameter size landed in
        // the row descriptor, ownArd would read 5 instead of 4.
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_ROW_ARRAY_SIZE, SharingValue(4), 0));
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_PARAMSET_SIZE, SharingValue(5), 0));
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetStmtAttr(second.stmt, SQL_ATTR_ROW_ARRAY_SIZE, SharingValue(6), 0));
        // Reading through the handles saved before the attach proves that the statement attributes
        // write to the statements' own descriptors again, not to the freed one.
        EXPECT_EQ(4u, ArraySize(ownArd));
        EXPECT_EQ(5u, ArraySize(ownApd));
        EXPECT_EQ(6u, ArraySize(secondArd));
    }
}

// The inner block ends the second statement while the descriptor still fills both of its roles.
// The free that follows must succeed, although the statement that held the descriptor no longer
// exists.
TEST_F(DescriptorSharingTest, StatementFreedBeforeTheDescriptor)
{
    {
        SecondStatement second(handles.dbc);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(second.stmt, SQL_ATTR_APP_ROW_DESC, handles.desc, 0));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(second.stmt, SQL_ATTR_APP_PARAM_DESC, handles.desc, 0));
    }
    // The descriptor outlives the statement and goes without reaching it.
    FreeDescriptor();
}

// Runs the cases one after another on the same statement and checks both the return code and the
// exact diagnostic state. A refused descriptor must leave the current one in place.
TEST_F(DescriptorSharingTest, WhichDescriptorsAStatementTakes)
{
    SecondStatement second(handles.dbc);
    Handles other;
    other.ConnectAndAllocate();
    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        SQLHDESC value;
        SQLRETURN rc;
        const char* state;
    };
    // The calls to StatementDesc in this table run once, before the first case attaches anything,
    // so they give the implicit handles. Read inside the loop, the "own implicit ARD" row would
    // get the explicit descriptor attached by the first row.
    const Case kCases[] = {
        {"explicit of this connection", SQL_ATTR_APP_ROW_DESC, handles.desc, SQL_SUCCESS, nullptr},
        {"explicit of another connection", SQL_ATTR_APP_ROW_DESC, other.desc, SQL_ERROR, "HY024"},
        {"explicit of another connection as APD", SQL_ATTR_APP_PARAM_DESC, other.desc, SQL_ERROR, "HY024"},
        {"own implicit ARD", SQL_ATTR_APP_ROW_DESC, StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC),
         SQL_SUCCESS, nullptr},
        {"own implicit APD as ARD", SQL_ATTR_APP_ROW_DESC,
         StatementDesc(handles.stmt, SQL_ATTR_APP_PARAM_DESC), SQL_ERROR, "HY017"},
        {"implicit ARD of another statement", SQL_ATTR_APP_ROW_DESC,
         StatementDesc(second.stmt, SQL_ATTR_APP_ROW_DESC), SQL_ERROR, "HY017"},
        {"row implementation descriptor", SQL_ATTR_IMP_ROW_DESC, handles.desc, SQL_ERROR, "HY017"},
        {"parameter implementation descriptor", SQL_ATTR_IMP_PARAM_DESC, handles.desc, SQL_ERROR, "HY017"},
        {"back to the own descriptor", SQL_ATTR_APP_PARAM_DESC, SQL_NULL_HDESC, SQL_SUCCESS, nullptr},
    };
    // Saved before the loop for the final check. The first case replaces the ARD, the own implicit
    // ARD case puts it back, and the later refusals must not change it.
    const SQLHDESC ownArd = StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLSetStmtAttr(handles.stmt, c.attribute, c.value, 0));
        // The records are read straight after the call, because the next ODBC call on the same
        // handle replaces them. Successful cases must leave none, not even a warning.
        EXPECT_EQ(SharingStates(c.state), ReadStates(SQL_HANDLE_STMT, handles.stmt));
    }
    EXPECT_EQ(ownArd, StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC));
}

// Records 1 to 3 of SQL_C_LONG, SQL_C_SHORT and SQL_C_DOUBLE.
void FillApplicationRecords(SQLHDESC in_desc)
{
    const SQLSMALLINT kTypes[] = {SQL_C_LONG, SQL_C_SHORT, SQL_C_DOUBLE};
    for (SQLSMALLINT i = 0; i < 3; ++i)
    {
        // Records count from 1, so index 0 writes record 1. Setting a field of a record beyond the
        // current count raises the count, which is why the callers can expect a COUNT of 3 without
        // setting it.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(in_desc, static_cast<SQLSMALLINT>(i + 1),
                                                      SQL_DESC_CONCISE_TYPE, SharingValue(kTypes[i]), 0));
    }
}

// Prepares an ARD and an IPD as sources, runs a chain of copies that build on each other, and then
// inspects the targets. Two statements are needed so that copies also cross from one to another.
TEST_F(DescriptorSharingTest, CopiesBetweenKinds)
{
    SecondStatement second(handles.dbc);
    const SQLHDESC ard = StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC);
    const SQLHDESC apd = StatementDesc(handles.stmt, SQL_ATTR_APP_PARAM_DESC);
    const SQLHDESC ird = StatementDesc(handles.stmt, SQL_ATTR_IMP_ROW_DESC);
    const SQLHDESC ipd = StatementDesc(handles.stmt, SQL_ATTR_IMP_PARAM_DESC);
    const SQLHDESC ard2 = StatementDesc(second.stmt, SQL_ATTR_APP_ROW_DESC);
    const SQLHDESC ipd2 = StatementDesc(second.stmt, SQL_ATTR_IMP_PARAM_DESC);
    FillApplicationRecords(ard);
    // A header value, to show that a copy carries the header as well as the records; the APD is
    // checked for 12 below.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 0, SQL_DESC_ARRAY_SIZE, SharingValue(12), 0));
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescField(ipd, 1, SQL_DESC_CONCISE_TYPE, SharingValue(SQL_INTEGER), 0));
    SQLCHAR name[] = "total";
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ipd, 1, SQL_DESC_NAME, name, SQL_NTS));
    struct Case
    {
        const char* name;
        SQLHDESC source;
        SQLHDESC target;
        SQLRETURN rc;
        const char* state;
        SQLSMALLINT count; // target COUNT afterwards, -1 not checked
    };
    // The order matters. The second row fills the explicit descriptor that the third row copies on
    // to ard2, and only later does the IPD row replace its three records with one. The refused
    // copies come last, so the checks after the loop also show that ard2 still has its records
    // after the failed copy from the IRD.
    const Case kCases[] = {
        {"ARD to APD", ard, apd, SQL_SUCCESS, nullptr, 3},
        {"ARD to explicit", ard, handles.desc, SQL_SUCCESS, nullptr, 3},
        {"explicit to ARD of another statement", handles.desc, ard2, SQL_SUCCESS, nullptr, 3},
        {"same source and target", ard, ard, SQL_SUCCESS, nullptr, 3},
        {"IPD to IPD of another statement", ipd, ipd2, SQL_SUCCESS, nullptr, 1},
        // SQL_INTEGER (4) is also the code of SQL_C_LONG.
        {"IPD to explicit", ipd, handles.desc, SQL_SUCCESS, nullptr, 1},
        // SQL_C_LONG (4) is SQL_INTEGER, but an application record has no sign to copy.
        {"ARD to IPD", ard, ipd, SQL_ERROR, "HY091", -1},
        {"into the IRD", ard, ird, SQL_ERROR, "HY016", -1},
        {"from the IRD before any result", ird, ard2, SQL_ERROR, "HY007", -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLCopyDesc(c.source, c.target));
        // The diagnostics of a copy are read from the target handle, also when the source is the
        // cause, as with an IRD that has no result yet.
        EXPECT_EQ(SharingStates(c.state), ReadStates(SQL_HANDLE_DESC, c.target));
        if (c.count >= 0)
        {
            EXPECT_EQ(c.count, SmallField(c.target, 0, SQL_DESC_COUNT));
        }
    }
    // What the copies carried.
    EXPECT_EQ(SQL_C_SHORT, SmallField(apd, 2, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(SQL_C_DOUBLE, SmallField(ard2, 3, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(12u, ArraySize(apd));
    EXPECT_EQ(SQL_INTEGER, SmallField(ipd2, 1, SQL_DESC_CONCISE_TYPE));
    SQLCHAR read[16] = {0};
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ipd2, 1, SQL_DESC_NAME, read, sizeof(read), nullptr));
    EXPECT_EQ(std::string("total"), reinterpret_cast<char*>(read));
    // A copy onto itself keeps every record.
    EXPECT_EQ(SQL_C_LONG, SmallField(ard, 1, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(SQL_C_SHORT, SmallField(ard, 2, SQL_DESC_CONCISE_TYPE));
    EXPECT_EQ(SQL_C_DOUBLE, SmallField(ard, 3, SQL_DESC_CONCISE_TYPE));
    // A parameter of SQL_VARCHAR is no application type.
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescField(ipd, 1, SQL_DESC_CONCISE_TYPE, SharingValue(SQL_VARCHAR), 0));
    // Unlike SQL_INTEGER in the table above, SQL_VARCHAR (12) does not share its number with a C
    // type, so the same IPD that could be copied before is now refused.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLCopyDesc(ipd, ard2));
    EXPECT_EQ(SharingStates("HY021"), ReadStates(SQL_HANDLE_DESC, ard2));
}

// The row descriptor of a prepared or executed statement is copied like any other: into an
// application descriptor its columns' SQL types become the C types they are read into by
// default, into a parameter descriptor they stay as they are. A statement without a result has
// none to copy.
TEST_F(DescriptorSharingTest, CopiesFromTheRowDescriptorOfAResult)
{
    // The table names the target instead of holding its handle, because the own ARD belongs to a
    // statement that is created anew for each case.
    enum Target
    {
        EXPLICIT,
        OWN_ARD,
        OTHER_IPD,
    };
    // The columns of LONG: long text, long wide text, long binary, an INTEGER.
    const std::vector<SQLSMALLINT> kApplicationTypes = {SQL_C_CHAR, SQL_C_WCHAR, SQL_C_BINARY, SQL_C_LONG};
    const std::vector<SQLSMALLINT> kSqlTypes = {SQL_LONGVARCHAR, SQL_WLONGVARCHAR, SQL_LONGVARBINARY,
                                                SQL_INTEGER};
    struct Case
    {
        const char* name;
        // Brings a fresh statement into the state under test and returns its result, which must be
        // SQL_SUCCESS before the copy is tried.
        std::function<SQLRETURN(SQLHSTMT)> setUp;
        Target target;
        SQLRETURN rc;
        const char* state;
        const std::vector<SQLSMALLINT>* types; // the target's types afterwards; null: not checked
    };
    const Case kCases[] = {
        {"prepared, into an explicit descriptor",
         [](SQLHSTMT in_stmt) { return PrepareText(in_stmt, "LONG"); }, EXPLICIT, SQL_SUCCESS, nullptr, &kApplicationTypes},
        {"executed, into its own ARD", [](SQLHSTMT in_stmt) { return ExecText(in_stmt, "LONG"); }, OWN_ARD,
         SQL_SUCCESS, nullptr, &kApplicationTypes},
        {"executed, into an explicit descriptor", [](SQLHSTMT in_stmt) { return ExecText(in_stmt, "LONG"); },
         EXPLICIT, SQL_SUCCESS, nullptr, &kApplicationTypes},
        {"prepared, into the IPD of another statement",
         [](SQLHSTMT in_stmt) { return PrepareText(in_stmt, "LONG"); }, OTHER_IPD, SQL_SUCCESS, nullptr,
         &kSqlTypes},
        {"allocated only", [](SQLHSTMT) { return static_cast<SQLRETURN>(SQL_SUCCESS); }, EXPLICIT, SQL_ERROR,
         "HY007", nullptr},
        // Prepared (S2) or executed (S4) without a result set: the cursor state refuses.
        {"executed without a result", [](SQLHSTMT in_stmt) { return ExecText(in_stmt, "COUNT 3"); }, EXPLICIT,
         SQL_ERROR, "24000", nullptr},
        {"prepared without a result", [](SQLHSTMT in_stmt) { return PrepareText(in_stmt, "COUNT 3"); },
         EXPLICIT, SQL_ERROR, "24000", nullptr},
        {"closed after a result set", [](SQLHSTMT in_stmt)
         {
             // Closing the cursor takes the result away, so the copy is refused with HY007 as for
             // a statement that was only allocated, not with the 24000 of a statement without a
             // result set.
             const SQLRETURN rc = ExecText(in_stmt, "ROWS 2");
             return SQL_SUCCEEDED(rc) ? Odbc().SQLFreeStmt(in_stmt, SQL_CLOSE) : rc;
         }, EXPLICIT, SQL_ERROR, "HY007", nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A new statement for each case, so that no text or result of an earlier case is left in
        // its row descriptor.
        SecondStatement statement(handles.dbc);
        ASSERT_EQ(SQL_SUCCESS, c.setUp(statement.stmt));
        const SQLHDESC ird = StatementDesc(statement.stmt, SQL_ATTR_IMP_ROW_DESC);
        SQLHDESC target = handles.desc;
        if (OWN_ARD == c.target)
        {
            target = StatementDesc(statement.stmt, SQL_ATTR_APP_ROW_DESC);
        }
        else if (OTHER_IPD == c.target)
        {
            // The fixture's statement serves only as the owner of this IPD; the text is prepared
            // on the other statement.
            target = StatementDesc(handles.stmt, SQL_ATTR_IMP_PARAM_DESC);
        }
        EXPECT_EQ(c.rc, Odbc().SQLCopyDesc(ird, target));
        EXPECT_EQ(SharingStates(c.state), ReadStates(SQL_HANDLE_DESC, target));
        if (nullptr == c.types)
        {
            continue;
        }
        // Fatal, because the loop below reads one record per expected type and a smaller count
        // would make it ask for records that are not there.
        ASSERT_EQ(static_cast<SQLSMALLINT>(c.types->size()), SmallField(target, 0, SQL_DESC_COUNT));
        for (SQLSMALLINT record = 1; record <= static_cast<SQLSMALLINT>(c.types->size()); ++record)
        {
            SCOPED_TRACE(record);
            EXPECT_EQ((*c.types)[record - 1], SmallField(target, record, SQL_DESC_CONCISE_TYPE));
            // For types that are neither datetime nor interval the verbose type equals the concise
            // one, so both fields must hold the same value after the copy.
            EXPECT_EQ((*c.types)[record - 1], SmallField(target, record, SQL_DESC_TYPE));
        }
    }
}

// The source is told to have 5 records but only record 2 is ever written. It goes on reporting 5,
// while the copy reports 2, the highest record that was really set.
TEST_F(DescriptorSharingTest, CopyCountsOnlyRecordsThatExist)
{
    SecondStatement second(handles.dbc);
    const SQLHDESC ard = StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC);
    const SQLHDESC ard2 = StatementDesc(second.stmt, SQL_ATTR_APP_ROW_DESC);
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 0, SQL_DESC_COUNT, SharingValue(5), 0));
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetDescField(ard, 2, SQL_DESC_CONCISE_TYPE, SharingValue(SQL_C_LONG), 0));
    EXPECT_EQ(5, SmallField(ard, 0, SQL_DESC_COUNT));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCopyDesc(ard, ard2));
    EXPECT_EQ(2, SmallField(ard2, 0, SQL_DESC_COUNT));
    EXPECT_EQ(SQL_C_LONG, SmallField(ard2, 2, SQL_DESC_CONCISE_TYPE));
}

// Runs the two calls on two threads, started together, for about a second each (and a bounded
// number of rounds); a run that does not end within the time limit means the two wait on each
// other, and the process stops so that nothing hangs.
template <class A, class B> void RunTogether(A in_first, B in_second)
{
    std::atomic<int> ready(0);
    std::atomic<int> done(0);
    std::atomic<int> failures(0);
    // A generic lambda, because the two calls have different types. Each call returns true when it
    // got the result its test expects, which may also be an error code.
    auto loop = [&](auto in_call)
    {
        ++ready;
        // Each thread spins until both have arrived, so that neither gets through its rounds
        // before the other has started and the calls really overlap.
        while (ready < 2)
        {
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (int i = 0; (i < 2000000) && (std::chrono::steady_clock::now() < end); ++i)
        {
            // Failures are only counted here and checked once after both threads are joined, which
            // gives one message instead of one for each of up to 2000000 rounds.
            failures += in_call() ? 0 : 1;
        }
        ++done;
    };
    std::thread first([&] { loop(in_first); });
    std::thread second([&] { loop(in_second); });
    // The loops stop by themselves after about a second, so 60 seconds leaves ample room for a
    // slow machine before a wait counts as endless.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((done < 2) && (std::chrono::steady_clock::now() < deadline))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done < 2)
    {
        std::fprintf(stderr, "The two threads wait on each other.\n");
        // Joining a blocked thread would never return, and destroying a std::thread that is not
        // joined terminates the program. _exit ends the process at once without running
        // destructors, which could wait on the same locks.
        _exit(3);
    }
    first.join();
    second.join();
    EXPECT_EQ(0, failures.load());
}

// Each descriptor is the source on one thread and the target on the other. If a copy simply locked
// its source and then its target, each thread could hold one lock and wait for the other's.
TEST_F(DescriptorSharingTest, CopiesInOppositeDirectionsOnTwoThreads)
{
    const SQLHDESC ard = StatementDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC);
    FillApplicationRecords(ard);
    FillApplicationRecords(handles.desc);
    RunTogether([&] { return SQL_SUCCESS == Odbc().SQLCopyDesc(ard, handles.desc); },
                [&] { return SQL_SUCCESS == Odbc().SQLCopyDesc(handles.desc, ard); });
    // Both descriptors start with the same three records, so whichever copy ran last, the count
    // must still be 3.
    EXPECT_EQ(3, SmallField(ard, 0, SQL_DESC_COUNT));
    EXPECT_EQ(3, SmallField(handles.desc, 0, SQL_DESC_COUNT));
}

TEST_F(DescriptorSharingTest, CopyFromTheRowDescriptorWhileTheStatementSetsItsParameters)
{
    // The statement takes its own lock and then its APD's; a copy from its IRD into that APD
    // takes them in the same order.
    const SQLHDESC ird = StatementDesc(handles.stmt, SQL_ATTR_IMP_ROW_DESC);
    const SQLHDESC apd = StatementDesc(handles.stmt, SQL_ATTR_APP_PARAM_DESC);
    // Nothing was prepared on this statement, so its IRD has no result and the copy is expected to
    // fail; SQL_ERROR counts as the good outcome. What matters is that the refusal returns while
    // the other thread works on the same statement.
    RunTogether([&] { return SQL_ERROR == Odbc().SQLCopyDesc(ird, apd); },
                [&] {
                    // The parameter set size is stored in the header of the APD, so this call
                    // needs the statement and the very descriptor the copy is aimed at.
                    return SQL_SUCCESS ==
                           Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_PARAMSET_SIZE, SharingValue(2), 0);
                });
}

} // namespace
} // namespace VaravDirectLoad
