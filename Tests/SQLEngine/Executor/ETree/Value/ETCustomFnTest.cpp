// Calls of a data engine's own scalar function: the arguments reach the function through input
// values bound to the argument nodes, the function computes once per row and its result is read
// out whole or in windows.
#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "SQLEngine/Executor/ETree/Value/ETCustomFn.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <stdexcept>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Tests::ETValueTest::CatchETError;

namespace
{

// Joins its inputs as text with '|' (integers in decimal); NULL when an input is NULL. Counts
// its runs and reads, and records how many inputs each run received.
class JoinTestFunction : public DSIExtScalarFunction
{
public:
    // Builds one metadata object per entry of in_inputTypes, so the list fixes how many inputs the
    // function declares. When out_destroyed is given, the destructor writes through it, so the
    // flag must outlive this object.
    JoinTestFunction(const std::vector<int16_t>& in_inputTypes, bool* out_destroyed = nullptr)
        : m_output(MakeScalarTestType(SQL_VARCHAR)), m_destroyed(out_destroyed)
    {
        for (int16_t type : in_inputTypes)
        {
            // Detach hands the metadata from the AutoPtr to the unique_ptr in m_owned, and
            // m_inputTypes keeps only a borrowed pointer. Growth of m_owned moves the unique_ptrs,
            // not the metadata, so pointers stored earlier stay valid.
            m_owned.emplace_back(MakeScalarTestType(type).Detach());
            m_inputTypes.push_back(m_owned.back().get());
        }
    }

    ~JoinTestFunction() override
    {
        if (nullptr != m_destroyed)
        {
            *m_destroyed = true;
        }
    }

    void GetName(varav_wstring& out_name) override { out_name = varav_wstring(L"JOIN_ALL"); }
    const std::vector<SqlTypeMetadata*>& GetInputMetadata() override { return m_inputTypes; }
    SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }
    bool UpdateMetadata(std::vector<SqlTypeMetadata*>&, bool) override { return false; }

    // Computes the whole row result into m_result and m_isNull, which RetrieveData then serves in
    // as many windows as asked. The run and its input count are recorded before the throw, so a
    // failing run is counted too.
    void Execute(std::vector<DSIExtInputParameterValue>& in_inputs) override
    {
        ++m_executes;
        m_inputCounts.push_back(in_inputs.size());
        if (m_throw)
        {
            throw std::runtime_error("function failed");
        }
        // One function object serves many rows, so the last row's text and NULL flag must go
        // first. Without this a second run would append to the first result.
        m_result.clear();
        m_isNull = false;
        for (size_t i = 0; i < in_inputs.size(); ++i)
        {
            std::string piece;
            // The declared type picks the getter: SQL_INTEGER is read as a number and every other
            // type as text. A test that declares another numeric type needs its own branch here.
            if (SQL_INTEGER == m_inputTypes[i]->GetSqlType())
            {
                piece = std::to_string(in_inputs[i].GetInt32Value());
            }
            else
            {
                in_inputs[i].GetStringValue(piece);
            }
            // Once set, the flag stays set for the rest of the row, so a NULL in either the first
            // or the last position makes the result NULL. The piece is still appended, but
            // RetrieveData then ignores m_result.
            m_isNull = m_isNull || in_inputs[i].IsNull();
            // The separator goes before each piece but the first: -7 and "abc" give "-7|abc", and
            // a single empty text gives "" with no separator.
            m_result += (0 == i) ? piece : "|" + piece;
        }
    }

    // Serves one window of the stored result without computing anything, so m_reads counts windows
    // while m_executes counts rows. A NULL result is flagged on io_data and no text is copied.
    bool RetrieveData(SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override
    {
        ++m_reads;
        if (m_isNull)
        {
            io_data->SetNull(true);
            return false;
        }
        ETDataRequest request(io_data, in_offset, in_maxSize);
        return request.SatisfyWith(m_result.data(), static_cast<uint32_t>(m_result.size()));
    }

    std::vector<std::unique_ptr<SqlTypeMetadata>> m_owned;
    std::vector<SqlTypeMetadata*> m_inputTypes;
    AutoPtr<SqlTypeMetadata> m_output;
    bool* m_destroyed;
    std::string m_result;
    bool m_isNull = false;
    // Set by a test before the first read to make Execute fail.
    bool m_throw = false;
    int m_executes = 0;
    int m_reads = 0;
    std::vector<size_t> m_inputCounts;
};

TEST(ETCustomFnTest, ConvertedArgumentsReachTheFunction)
{
    struct Case
    {
        const char* m_name;
        // Fills a fresh call with the arguments; their number and order must match m_inputTypes.
        std::function<void(ETScalarFnCall&)> m_arguments;
        std::vector<int16_t> m_inputTypes;
        bool m_isNull;
        // Compared only when m_isNull is false.
        const char* m_expected;
    };
    const Case cases[] = {
        {"integer and text",
         [](ETScalarFnCall& c) { c.Value<int32_t>(SQL_INTEGER, -7).Text(SQL_VARCHAR, "abc"); },
         {SQL_INTEGER, SQL_VARCHAR},
         false,
         "-7|abc"},
        {"empty text", [](ETScalarFnCall& c) { c.Text(SQL_VARCHAR, ""); }, {SQL_VARCHAR}, false, ""},
        {"integer bounds",
         [](ETScalarFnCall& c)
         { c.Value<int32_t>(SQL_INTEGER, INT32_MIN).Value<int32_t>(SQL_INTEGER, INT32_MAX); },
         {SQL_INTEGER, SQL_INTEGER},
         false,
         "-2147483648|2147483647"},
        {"NULL first",
         [](ETScalarFnCall& c) { c.Null(SQL_INTEGER).Text(SQL_VARCHAR, "x"); },
         {SQL_INTEGER, SQL_VARCHAR},
         true,
         ""},
        {"NULL last",
         [](ETScalarFnCall& c) { c.Value<int32_t>(SQL_INTEGER, 1).Null(SQL_VARCHAR); },
         {SQL_INTEGER, SQL_VARCHAR},
         true,
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        ETScalarFnCall call;
        c.m_arguments(call);
        // The raw pointer is kept to inspect the counters after the node has run; the shared
        // pointers own the object.
        JoinTestFunction* function = new JoinTestFunction(c.m_inputTypes);
        SharedPtr<DSIExtScalarFunction> shared(function);
        SharedPtr<ETValueExpr> node(new ETCustomFn(shared, call.TakeArguments()));
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_VARCHAR));
        EXPECT_EQ(c.m_isNull, result.m_isNull);
        if (!c.m_isNull)
        {
            EXPECT_EQ(c.m_expected, result.Text());
        }
        EXPECT_EQ(1, function->m_executes);
        ASSERT_EQ(1u, function->m_inputCounts.size());
        EXPECT_EQ(c.m_inputTypes.size(), function->m_inputCounts[0]);
        EXPECT_EQ(c.m_inputTypes.size(), node->GetChildCount());
        // The node holds the caller's argument object itself as its child, not a copy.
        EXPECT_EQ(call.Argument(0), node->GetChild(0));
    }
}

TEST(ETCustomFnTest, AResultReadInWindowsIsComputedOnce)
{
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
    struct Case
    {
        int32_t m_window;
        int m_reads;
    };
    // The text has 36 characters. A window of 10 takes four reads (10 + 10 + 10 + 6), and one of
    // exactly 36 takes a single read with no empty one after it. The -1 case reads the whole value
    // at once.
    const Case cases[] = {{-1, 1}, {36, 1}, {12, 3}, {10, 4}, {1, 36}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_window);
        ETScalarFnCall call;
        call.Text(SQL_VARCHAR, text);
        JoinTestFunction* function = new JoinTestFunction({SQL_VARCHAR});
        SharedPtr<ETValueExpr> node(
            new ETCustomFn(SharedPtr<DSIExtScalarFunction>(function), call.TakeArguments()));
        ETScalarFnResult result =
            ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_VARCHAR), c.m_window);
        EXPECT_EQ(text, result.Text());
        EXPECT_TRUE(result.m_windowsOk);
        EXPECT_EQ(1, function->m_executes);
        // Each window reaches the function as its own RetrieveData call, while the argument is
        // read just once.
        EXPECT_EQ(c.m_reads, function->m_reads);
        EXPECT_EQ(1, call.Argument(0)->m_reads);

        // The next row computes again.
        ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_VARCHAR), c.m_window);
        // The counter is cumulative: one run for the read above and one for this row. Serving the
        // old result again would leave it at 1.
        EXPECT_EQ(2, function->m_executes);
    }
}

TEST(ETCustomFnTest, AFunctionWithoutInputsGetsAnEmptyList)
{
    // A null argument list and an empty one must behave alike.
    for (bool withList : {false, true})
    {
        SCOPED_TRACE(withList);
        JoinTestFunction* function = new JoinTestFunction({});
        AutoPtr<ETValueList> arguments(withList ? new ETValueList() : nullptr);
        SharedPtr<ETValueExpr> node(
            new ETCustomFn(SharedPtr<DSIExtScalarFunction>(function), std::move(arguments)));
        // With no arguments to open, the node reports itself open before any Open call.
        EXPECT_TRUE(node->IsOpen());
        EXPECT_EQ(0u, node->GetChildCount());
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_VARCHAR));
        // With no inputs the loop in Execute never runs, which leaves an empty text that is not
        // NULL.
        EXPECT_FALSE(result.m_isNull);
        EXPECT_EQ("", result.Text());
        ASSERT_EQ(1u, function->m_inputCounts.size());
        EXPECT_EQ(0u, function->m_inputCounts[0]);
    }
}

TEST(ETCustomFnTest, LifecycleIsCarriedToTheArguments)
{
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, 1).Value<int32_t>(SQL_INTEGER, 2);
    ScalarTestArgument* first = call.Argument(0);
    ScalarTestArgument* second = call.Argument(1);
    bool destroyed = false;
    SharedPtr<DSIExtScalarFunction> function(new JoinTestFunction({SQL_INTEGER, SQL_INTEGER}, &destroyed));
    SharedPtr<ETValueExpr> node(new ETCustomFn(function, call.TakeArguments()));
    // Drops the test's own reference, so the node alone now keeps the function alive.
    function.Clear();
    EXPECT_FALSE(destroyed);

    EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
    EXPECT_EQ("ETCustomFn: JOIN_ALL", node->GetLogString().GetAsUTF8());
    EXPECT_FALSE(node->IsOpen());
    node->Open();
    EXPECT_TRUE(node->IsOpen());
    EXPECT_EQ(1, first->m_opens);
    EXPECT_EQ(1, second->m_opens);
    // Closing a single argument behind the node's back is enough for the node to report itself
    // closed.
    second->Close();
    EXPECT_FALSE(node->IsOpen());
    second->Open();
    node->Reset();
    EXPECT_EQ(1, first->m_resets);
    EXPECT_EQ(1, second->m_resets);
    node->Close();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());

    // Releasing the node releases the last reference to the function, whose destructor sets the
    // flag.
    node.Clear();
    EXPECT_TRUE(destroyed);
}

TEST(ETCustomFnTest, FailuresPassThrough)
{
    // The function's own error.
    {
        ETScalarFnCall call;
        call.Value<int32_t>(SQL_INTEGER, 1);
        JoinTestFunction* function = new JoinTestFunction({SQL_INTEGER});
        function->m_throw = true;
        SharedPtr<ETValueExpr> node(
            new ETCustomFn(SharedPtr<DSIExtScalarFunction>(function), call.TakeArguments()));
        // The exception arrives with its own type, not turned into an engine error.
        EXPECT_THROW(ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_VARCHAR)), std::runtime_error);
    }
    // Fewer arguments than inputs, and no function at all, are refused when the node is built.
    {
        ETScalarFnCall call;
        call.Value<int32_t>(SQL_INTEGER, 1);
        // Two declared inputs against one supplied argument.
        SharedPtr<DSIExtScalarFunction> function(new JoinTestFunction({SQL_INTEGER, SQL_INTEGER}));
        EXPECT_EQ("InvalidArgument",
                  CatchETError([&] { ETCustomFn fn(function, call.TakeArguments()); }).m_key);
        // The first call's arguments were already taken, so this check needs its own.
        ETScalarFnCall other;
        other.Value<int32_t>(SQL_INTEGER, 1);
        EXPECT_EQ(
            "InvalidArgument",
            CatchETError([&] { ETCustomFn fn(SharedPtr<DSIExtScalarFunction>(), other.TakeArguments()); })
                .m_key);
    }
}

} // namespace
