// DATABASE, USER, NULL and IFNULL: names read from the connection once, in the request's
// encoding and in windows; NULL always; IFNULL's choice between its arguments for text, numbers
// and long values read in pieces.
#include "DSIExt/EngineTestSupport.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETDatabaseFn.h"
#include "SQLEngine/Executor/ETree/Value/ETIfNullFn.h"
#include "SQLEngine/Executor/ETree/Value/ETNullFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETUserFn.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Tests;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Tests::ETValueTest::CatchETError;
using Varav::Tests::ETValueTest::CaughtETError;

namespace
{

// Builds the value nodes for the four functions, mostly through ETScalarFnFactory, and reads them
// either with ETScalarFnCall or by driving RetrieveData by hand. The fixture chains a fake
// connection, statement and engine; a test wraps the last two in a DSIExtDataEngineContext and
// hands that to the node. Connection properties must be set before the node is built, because the
// names are taken at that moment. The IFNULL tests need no connection: they queue arguments in an
// ETScalarFnCall, keep raw pointers to them, and compare their read counts with the calls made on
// the node.
class ETSystemFnTest : public ::testing::Test
{
protected:
    ETSystemFnTest() : m_statement(&m_connection), m_engine(&m_statement)
    {
        // Thirteen ASCII bytes; the window sizes, offsets and call counts expected below are
        // worked out from this length.
        m_connection.SetText(DSI_CONN_CURRENT_CATALOG, "Verkaufsdaten");
        // Six characters but nine bytes in UTF-8 (one of two bytes, one of three) and twelve in
        // UTF-16, so a mix-up of characters and bytes changes the result.
        m_connection.SetText(DSI_CONN_USER_NAME, "j\xC3\xB6rg \xE2\x82\xAC");
    }

    // The node the factory builds for a call without arguments over the context.
    SharedPtr<ETValueExpr> MakeNullary(SEScalarFnID in_id, DSIExtDataEngineContext* in_context)
    {
        // Stays empty because the call has no arguments; the argument list handed to the factory
        // is an empty pointer for the same reason.
        std::vector<SqlTypeMetadata*> expected;
        // A local that is gone when the function returns, while the node lives on: what the node
        // needs from it has to be taken during the build.
        AEScalarFn fn(varav_wstring(L"F"), in_id, MakeScalarTestType(SQL_WVARCHAR),
                      AutoPtr<DSIColumnMetadata>(), AutoPtr<AEValueList>(), expected);
        return SharedPtr<ETValueExpr>(
            ETScalarFnFactory::MakeNewScalarFn(&fn, in_context, AutoPtr<ETValueList>()));
    }

    // The order of these members matters: the statement is built from the connection's address and
    // the engine from the statement's, and destruction runs the other way round.
    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
};

TEST_F(ETSystemFnTest, DatabaseAndUserNameTheConnection)
{
    struct Case
    {
        SEScalarFnID m_id;
        const char* m_logString;
        int16_t m_resultType;
        // Window size in bytes; -1 reads the value in one piece.
        int32_t m_window;
        const char* m_expected;
        // Expected number of reads. Thirteen bytes in windows of 4 take 4 reads (4 + 4 + 4 + 1); a
        // window of exactly 13 takes 1, with no extra empty read at the end.
        int m_calls;
    };
    const Case cases[] = {
        {SE_SCALAR_FN_DATABASE, "ETDatabaseFn", SQL_WVARCHAR, -1, "Verkaufsdaten", 1},
        {SE_SCALAR_FN_DATABASE, "ETDatabaseFn", SQL_VARCHAR, -1, "Verkaufsdaten", 1},
        {SE_SCALAR_FN_DATABASE, "ETDatabaseFn", SQL_VARCHAR, 4, "Verkaufsdaten", 4},
        {SE_SCALAR_FN_DATABASE, "ETDatabaseFn", SQL_VARCHAR, 13, "Verkaufsdaten", 1},
        {SE_SCALAR_FN_USER, "ETUserFn", SQL_WVARCHAR, -1, "j\xC3\xB6rg \xE2\x82\xAC", 1},
        {SE_SCALAR_FN_USER, "ETUserFn", SQL_WCHAR, -1, "j\xC3\xB6rg \xE2\x82\xAC", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_logString) + " window " + std::to_string(c.m_window));
        // Declared before the node, so it outlives the node that was built over it.
        DSIExtDataEngineContext context(&m_statement, &m_engine);
        SharedPtr<ETValueExpr> node = MakeNullary(c.m_id, &context);
        EXPECT_EQ(c.m_logString, node->GetLogString().GetAsUTF8());
        // Nothing has opened the node yet: it has to report itself open straight after the build.
        EXPECT_TRUE(node->IsOpen());
        EXPECT_EQ(0u, node->GetChildCount());
        ETScalarFnResult result =
            ETScalarFnCall::Read(node.Get(), MakeScalarTestType(c.m_resultType), c.m_window);
        EXPECT_FALSE(result.m_isNull);
        EXPECT_EQ(c.m_expected, result.Text());
        EXPECT_EQ(c.m_calls, result.m_calls);
        EXPECT_TRUE(result.m_windowsOk);
    }
}

TEST_F(ETSystemFnTest, TheFirstWindowOfDatabaseIsItsFirstBytes)
{
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    ETDatabaseFn node(&context);
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_VARCHAR);
    ETDataRequest request(type.Get(), false);
    // With 13 bytes and a window of 4, RetrieveData answers true as long as bytes remain after the
    // window, so the windows at 0 and 4 give true.
    request.SetMaxSize(4);
    EXPECT_TRUE(node.RetrieveData(request));
    EXPECT_EQ("Verk", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()),
                                  request.GetSqlData()->GetLength()));
    request.SetOffset(4);
    EXPECT_TRUE(node.RetrieveData(request));
    EXPECT_EQ("aufs", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()),
                                  request.GetSqlData()->GetLength()));
    // Skips the window at offset 8, so the node has to place itself by the request's offset and
    // not by where the last read ended. One byte is left at 12, hence the false.
    request.SetOffset(12);
    EXPECT_FALSE(node.RetrieveData(request));
    EXPECT_EQ("n", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()),
                               request.GetSqlData()->GetLength()));
}

TEST_F(ETSystemFnTest, TheNamesAreTakenWhenTheNodeIsBuilt)
{
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    ETUserFn user(&context);
    ETDatabaseFn database(&context);
    // Both nodes exist by now, so the new properties must not show in what they return.
    m_connection.SetText(DSI_CONN_USER_NAME, "someone else");
    m_connection.SetText(DSI_CONN_CURRENT_CATALOG, "other");
    EXPECT_EQ("j\xC3\xB6rg \xE2\x82\xAC",
              ETScalarFnCall::ReadOpen(&user, MakeScalarTestType(SQL_WVARCHAR)).Text());
    EXPECT_EQ("Verkaufsdaten", ETScalarFnCall::ReadOpen(&database, MakeScalarTestType(SQL_WVARCHAR)).Text());
}

TEST_F(ETSystemFnTest, AUserNameThatIsNotTextIsRefused)
{
    // Stores the property as a number, where the fixture's constructor had stored text.
    m_connection.SetUInt32(DSI_CONN_USER_NAME, 7);
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    // The error has to come from building the node; nothing is read here.
    CaughtETError error = CatchETError([&] { MakeNullary(SE_SCALAR_FN_USER, &context); });
    EXPECT_TRUE(error.m_thrown);
    EXPECT_EQ("HY000", error.m_sqlState);
}

TEST_F(ETSystemFnTest, NullIsAlwaysNull)
{
    // NULL takes nothing from a connection, so it is built without a context.
    SharedPtr<ETValueExpr> node = MakeNullary(SE_SCALAR_FN_NULL, nullptr);
    EXPECT_EQ("ETNullFn", node->GetLogString().GetAsUTF8());
    for (int16_t type : {SQL_WCHAR, SQL_VARCHAR, SQL_INTEGER, SQL_DOUBLE})
    {
        // Even a window of 0 or 1 bytes must give NULL in a single call, since there is no value
        // to cut up.
        for (int32_t window : {-1, 0, 1})
        {
            ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(type), window);
            EXPECT_TRUE(result.m_isNull);
            EXPECT_TRUE(result.m_windowsOk);
            EXPECT_EQ(1, result.m_calls);
        }
    }
}

// Passes the two conversion ids straight to the factory and expects it to refuse them with a
// LogicError instead of returning a node.
TEST_F(ETSystemFnTest, ConversionsNeverReachTheFactory)
{
    struct Case
    {
        SEScalarFnID m_id;
        // Compared with the error's second parameter, which has to differ between the two ids.
        const char* m_line;
    };
    const Case cases[] = {{SE_SCALAR_FN_CONVERT, "285"}, {SE_SCALAR_FN_CAST, "264"}};
    for (const Case& c : cases)
    {
        CaughtETError error = CatchETError([&] { MakeNullary(c.m_id, nullptr); });
        EXPECT_EQ("LogicError", error.m_key);
        // Stops the test here if the count is wrong, because the next lines index the parameters.
        ASSERT_EQ(2u, error.m_params.size());
        EXPECT_EQ("ETree/Value/ETScalarFnFactory", error.m_params[0]);
        EXPECT_EQ(c.m_line, error.m_params[1]);
    }
}

// IFNULL through the factory, over the call's arguments (the expected types are theirs).
SharedPtr<ETValueExpr> MakeIfNull(ETScalarFnCall& io_call)
{
    std::vector<SqlTypeMetadata*> expected;
    for (SqlTypeMetadata* type : io_call.Types())
    {
        // Detach keeps the type alive after the temporary AutoPtr ends; the raw pointers are then
        // handed to the AEScalarFn.
        expected.push_back(MakeScalarTestType(type->GetSqlType()).Detach());
    }
    // The result type follows the first argument's, so the call needs at least one argument before
    // this point.
    AEScalarFn fn(varav_wstring(L"IFNULL"), SE_SCALAR_FN_IFNULL,
                  MakeScalarTestType(io_call.Types()[0]->GetSqlType()), AutoPtr<DSIColumnMetadata>(),
                  AutoPtr<AEValueList>(), expected);
    // Hands the arguments over to the node, so a caller that wants to count reads must fetch its
    // argument pointers first.
    return SharedPtr<ETValueExpr>(ETScalarFnFactory::MakeNewScalarFn(&fn, nullptr, io_call.TakeArguments()));
}

TEST(ETIfNullFnTest, ChoosesTheFirstValueThatIsNotNull)
{
    // Needs 143 windows of 7 bytes or 16 of 64; as wide data it is 2000 bytes, or 200 windows of
    // 10.
    const std::string longText(1000, 'q');
    struct Case
    {
        const char* m_name;
        int16_t m_type;
        bool m_firstNull;
        std::string m_first;
        bool m_secondNull;
        std::string m_second;
        int32_t m_window;
        bool m_isNull;
        std::string m_expected;
    };
    const Case cases[] = {
        {"text", SQL_VARCHAR, false, "abc", false, "x", -1, false, "abc"},
        {"NULL text", SQL_VARCHAR, true, "", false, "x", -1, false, "x"},
        {"empty text is not NULL", SQL_VARCHAR, false, "", false, "x", -1, false, ""},
        {"both NULL", SQL_VARCHAR, true, "", true, "", -1, true, ""},
        {"second NULL", SQL_VARCHAR, false, "a", true, "", -1, false, "a"},
        {"wide UTF-8", SQL_WVARCHAR, false, "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", false, "x",
         -1, false, "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"wide NULL", SQL_WCHAR, true, "", false, "\xC3\xA9t\xC3\xA9", -1, false, "\xC3\xA9t\xC3\xA9"},
        {"long first in windows", SQL_VARCHAR, false, longText, false, "x", 7, false, longText},
        {"long second in windows", SQL_VARCHAR, true, "", false, longText, 64, false, longText},
        {"long wide in windows", SQL_WVARCHAR, false, longText, false, "x", 10, false, longText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ETScalarFnCall call;
        // Arguments are numbered in the order they are added, so this one becomes argument 0 and
        // the next argument 1.
        c.m_firstNull ? call.Null(c.m_type) : call.Text(c.m_type, c.m_first);
        c.m_secondNull ? call.Null(c.m_type) : call.Text(c.m_type, c.m_second);
        ScalarTestArgument* first = call.Argument(0);
        ScalarTestArgument* second = call.Argument(1);
        SharedPtr<ETValueExpr> node = MakeIfNull(call);
        EXPECT_EQ("ETIfNullFn", node->GetLogString().GetAsUTF8());
        EXPECT_EQ(2u, node->GetChildCount());
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(c.m_type), c.m_window);
        EXPECT_EQ(c.m_isNull, result.m_isNull);
        EXPECT_TRUE(result.m_windowsOk);
        if (!c.m_isNull)
        {
            EXPECT_EQ(c.m_expected, result.Text());
        }
        // The rows with a window use the 1000-character text, so one read can never be enough for
        // them.
        if (c.m_window > 0)
        {
            EXPECT_GT(result.m_calls, 1);
        }
        // The first argument is read whole once per call, to learn whether it is NULL and to
        // give the caller's window when it is not; the second only when the first is NULL.
        EXPECT_EQ(result.m_calls, first->m_reads);
        // When the second argument supplies the value, it is read as often as the first; otherwise
        // it must not be touched at all.
        EXPECT_EQ(c.m_firstNull ? result.m_calls : 0, second->m_reads);
    }
}

TEST(ETIfNullFnTest, Numbers)
{
    struct Case
    {
        bool m_firstNull;
        int32_t m_first;
        bool m_secondNull;
        int32_t m_second;
        bool m_isNull;
        int32_t m_expected;
    };
    // The extreme values stand beside NULL arguments to show that NULL is a state of its own and
    // not signalled by a special number.
    const Case cases[] = {
        {false, 3, false, 5, false, 3},
        {true, 0, false, 5, false, 5},
        {false, INT32_MIN, true, 0, false, INT32_MIN},
        {true, 0, false, INT32_MAX, false, INT32_MAX},
        {true, 0, true, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        ETScalarFnCall call;
        c.m_firstNull ? call.Null(SQL_INTEGER) : call.Value<int32_t>(SQL_INTEGER, c.m_first);
        c.m_secondNull ? call.Null(SQL_INTEGER) : call.Value<int32_t>(SQL_INTEGER, c.m_second);
        SharedPtr<ETValueExpr> node = MakeIfNull(call);
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_INTEGER));
        // Stops on a mismatch, so a number is not taken from a result whose NULL state is wrong.
        ASSERT_EQ(c.m_isNull, result.m_isNull);
        if (!c.m_isNull)
        {
            EXPECT_EQ(c.m_expected, result.As<int32_t>());
        }
    }
    // Doubles keep every bit.
    ETScalarFnCall call;
    // The first argument is NULL, so the double comes from the second.
    call.Null(SQL_DOUBLE).Value<double>(SQL_DOUBLE, -0.1);
    SharedPtr<ETValueExpr> node = MakeIfNull(call);
    // Exact comparison is right here: the value is passed on without arithmetic, so even a
    // fraction with no exact binary form must come back identical.
    EXPECT_EQ(-0.1, ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_DOUBLE)).As<double>());
}

} // namespace
