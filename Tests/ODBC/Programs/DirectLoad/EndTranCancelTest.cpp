// SQLEndTran and SQLCancelHandle with each kind of handle, and the one environment attribute
// value the driver cannot honour.
#include "DirectLoad.h"

#include <gtest/gtest.h>

namespace VaravDirectLoad
{
namespace
{

// Names the handle to pass, kept apart from the handle type of the call so that a case can pair a
// type with a handle of another kind.
enum class Kind
{
    Env,
    Dbc,
    Stmt,
    Desc,
};

// Needs a Handles whose members are already allocated. The null return after the switch serves a
// value outside the enumerators and gives every path a result.
SQLHANDLE Pick(const Handles& in_handles, Kind in_kind)
{
    switch (in_kind)
    {
    case Kind::Env: return in_handles.env;
    case Kind::Dbc: return in_handles.dbc;
    case Kind::Stmt: return in_handles.stmt;
    case Kind::Desc: return in_handles.desc;
    }
    return SQL_NULL_HANDLE;
}

// One row of the tables for both SQLEndTran and SQLCancelHandle.
struct HandleCase
{
    const char* name;
    // Passed to the driver as it stands, so it may be a value such as 5 that the tables use as an
    // unknown type.
    SQLSMALLINT type;
    Kind handle;
    // The completion type for SQLEndTran. The cancel cases fill it with 0 and do not pass it on.
    SQLSMALLINT argument;
    SQLRETURN expected;
    const char* state; // the one record on the handle, or null for none
};

TEST(EndTranTest, EachHandleType)
{
    // Completion 7 is neither SQL_COMMIT nor SQL_ROLLBACK and is refused with a record. A type
    // that cannot end a transaction, or a handle that does not match its type, gives
    // SQL_INVALID_HANDLE and leaves no record.
    const HandleCase kCases[] = {
        {"environment commit", SQL_HANDLE_ENV, Kind::Env, SQL_COMMIT, SQL_SUCCESS, nullptr},
        {"environment rollback", SQL_HANDLE_ENV, Kind::Env, SQL_ROLLBACK, SQL_SUCCESS, nullptr},
        {"connection commit", SQL_HANDLE_DBC, Kind::Dbc, SQL_COMMIT, SQL_SUCCESS, nullptr},
        {"connection rollback", SQL_HANDLE_DBC, Kind::Dbc, SQL_ROLLBACK, SQL_SUCCESS, nullptr},
        {"connection, bad completion", SQL_HANDLE_DBC, Kind::Dbc, 7, SQL_ERROR, "HY012"},
        {"environment, bad completion", SQL_HANDLE_ENV, Kind::Env, 7, SQL_ERROR, "HY012"},
        {"statement", SQL_HANDLE_STMT, Kind::Stmt, SQL_COMMIT, SQL_INVALID_HANDLE, nullptr},
        {"descriptor", SQL_HANDLE_DESC, Kind::Desc, SQL_COMMIT, SQL_INVALID_HANDLE, nullptr},
        {"type 5", 5, Kind::Env, SQL_COMMIT, SQL_INVALID_HANDLE, nullptr},
        {"connection given as environment", SQL_HANDLE_ENV, Kind::Dbc, SQL_COMMIT, SQL_INVALID_HANDLE, nullptr},
        {"environment given as connection", SQL_HANDLE_DBC, Kind::Env, SQL_COMMIT, SQL_INVALID_HANDLE, nullptr},
    };
    for (const HandleCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // New handles for every case, so a record posted by one case cannot show up in the next.
        Handles handles;
        handles.ConnectAndAllocate();
        EXPECT_EQ(c.expected, Odbc().SQLEndTran(c.type, Pick(handles, c.handle), c.argument));
        const std::vector<std::string> none;
        const std::vector<std::string> one = (nullptr == c.state) ? none : std::vector<std::string>{c.state};
        // A record may appear just where the type and the handle agree. For "connection, bad
        // completion" the environment must have none and the connection exactly HY012; for
        // "connection given as environment" both lists must be empty.
        EXPECT_EQ((SQL_HANDLE_ENV == c.type && Kind::Env == c.handle) ? one : none,
                  ReadStates(SQL_HANDLE_ENV, handles.env));
        EXPECT_EQ((SQL_HANDLE_DBC == c.type && Kind::Dbc == c.handle) ? one : none,
                  ReadStates(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_TRUE(ReadStates(SQL_HANDLE_STMT, handles.stmt).empty());
    }
}

TEST(EndTranTest, FailedCommitIsPostedOnTheHandle)
{
    const SQLSMALLINT kTypes[] = {SQL_HANDLE_ENV, SQL_HANDLE_DBC};
    for (const SQLSMALLINT type : kTypes)
    {
        SCOPED_TRACE(type);
        Handles handles;
        handles.ConnectAndAllocate();
        // With autocommit on there would be no open transaction left for SQLEndTran to commit, so
        // it goes off before OpenTransaction. The value travels in the pointer argument itself.
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
        OpenTransaction(handles.dbc);
        SQLHANDLE handle = (SQL_HANDLE_ENV == type) ? handles.env : handles.dbc;
        {
            // The inner block ends these settings before the second commit below, which has to
            // succeed. The value carries the SQLSTATE first and then the message, and both are
            // checked on the record.
            ScopedStoreSettings settings("Fail.Commit=40001 The commit lost a race");
            EXPECT_EQ(SQL_ERROR, Odbc().SQLEndTran(type, handle, SQL_COMMIT));
        }
        const std::vector<DiagRecord> records = ReadDiagnostics(type, handle);
        // Stops here when there is no record, because the next lines index the first one.
        ASSERT_FALSE(records.empty());
        EXPECT_EQ("40001", records[0].sqlState);
        EXPECT_EQ("The commit lost a race", records[0].text);
        // Without the failure the same call commits.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(type, handle, SQL_COMMIT));
        // The successful call must also have cleared the 40001 record that the failed one left on
        // the same handle.
        EXPECT_TRUE(ReadStates(type, handle).empty());
    }
}

TEST(CancelHandleTest, EachHandleType)
{
    // Unlike SQLEndTran, a type that cannot be cancelled gives SQL_ERROR here, while a handle that
    // does not match a cancellable type still gives SQL_INVALID_HANDLE.
    const HandleCase kCases[] = {
        {"connection", SQL_HANDLE_DBC, Kind::Dbc, 0, SQL_SUCCESS, nullptr},
        {"statement", SQL_HANDLE_STMT, Kind::Stmt, 0, SQL_SUCCESS, nullptr},
        {"environment", SQL_HANDLE_ENV, Kind::Env, 0, SQL_ERROR, nullptr},
        {"descriptor", SQL_HANDLE_DESC, Kind::Desc, 0, SQL_ERROR, nullptr},
        {"type 5", 5, Kind::Dbc, 0, SQL_ERROR, nullptr},
        {"statement given as connection", SQL_HANDLE_DBC, Kind::Stmt, 0, SQL_INVALID_HANDLE, nullptr},
        {"connection given as statement", SQL_HANDLE_STMT, Kind::Dbc, 0, SQL_INVALID_HANDLE, nullptr},
    };
    for (const HandleCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        EXPECT_EQ(c.expected, Odbc().SQLCancelHandle(c.type, Pick(handles, c.handle)));
        // No outcome leaves a record, not even SQL_ERROR, so all four handles are read whichever
        // one was passed.
        EXPECT_TRUE(ReadStates(SQL_HANDLE_ENV, handles.env).empty());
        EXPECT_TRUE(ReadStates(SQL_HANDLE_DBC, handles.dbc).empty());
        EXPECT_TRUE(ReadStates(SQL_HANDLE_STMT, handles.stmt).empty());
        EXPECT_TRUE(ReadStates(SQL_HANDLE_DESC, handles.desc).empty());
    }
}

TEST(EnvAttrTest, OutputNtsCanOnlyStayOn)
{
    // ConnectAndAllocate is left out on purpose: a connection that was never opened can be freed
    // without a disconnect.
    Handles handles;
    // Environment attributes are set before connections exist.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc));
    // The struct would otherwise keep the value of a freed handle.
    handles.dbc = SQL_NULL_HDBC;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetEnvAttr(handles.env, SQL_ATTR_OUTPUT_NTS,
                                              reinterpret_cast<SQLPOINTER>(SQL_FALSE), 0));
    EXPECT_EQ(std::vector<std::string>{"HYC00"}, ReadStates(SQL_HANDLE_ENV, handles.env));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetEnvAttr(handles.env, SQL_ATTR_OUTPUT_NTS,
                                                reinterpret_cast<SQLPOINTER>(SQL_TRUE), 0));
    // 77 is neither SQL_TRUE nor SQL_FALSE, so the last check passes only if the call wrote the
    // value.
    SQLINTEGER value = 77;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetEnvAttr(handles.env, SQL_ATTR_OUTPUT_NTS, &value, 0, nullptr));
    EXPECT_EQ(SQL_TRUE, value);
}

} // namespace
} // namespace VaravDirectLoad
