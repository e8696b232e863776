// The JSON execution context and result set over scripted answers: statements and columns from
// prepare and result-set answers, frames with and without the fetch thread, the end of the
// result, fetch failures, cell values (base64 among them) and the frame check of 1.3 servers.
#include "Vidovev/POAvaticaJSONResultSet.h"

#include "CollectingLogger.h"
#include "HeldBytes.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "IntegerCellText.h"
#include "ScriptedJSONClient.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/RESTAction.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

using namespace Varav::Vidovev;
using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using VaravTest::ScriptedJSONClient;

namespace
{

// What Catch saw of a call. An empty key means that the call returned, so tests claim success by
// comparing the key with "". The state then keeps its initial DIAG_GENERAL_ERROR, which is why the
// tables that expect no failure still list the general state.
struct Thrown
{
    std::string key;
    std::vector<std::string> params;
    Varav::Support::DiagState state = Varav::Support::DIAG_GENERAL_ERROR;
};

// Copies the key, state and parameters out of the ErrorException, since the exception itself is
// gone once the handler ends. Exceptions of other types are not caught here and pass on to the
// test. An ASSERT inside the passed lambda leaves the lambda alone: Catch then returns an empty
// key and the test goes on with the next line.
Thrown Catch(const std::function<void()>& in_call)
{
    Thrown thrown;
    try
    {
        in_call();
    }
    catch (const ErrorException& e)
    {
        thrown.key = e.GetMessageKeyOrText().GetAsUTF8();
        thrown.state = e.GetStateKey();
        for (const auto& param : e.GetMessageParams())
        {
            thrown.params.push_back(param.GetAsUTF8());
        }
    }
    return thrown;
}

// A prepare answer for columns of the given Vidovev types and parameters of the given codes.
std::string PrepareAnswer(const std::vector<std::string>& in_types, int in_displaySize = 5,
                          const std::vector<int>& in_parameterTypes = {}, const char* in_kind = "prepare")
{
    // The columns share one name and one display size, and a comma goes before each column but the
    // first. For the types INTEGER and VARCHAR with a display size of 40, both columns carry
    // "displaySize":40, though the tests see it as a length on the VARCHAR alone.
    std::string columns;
    for (const std::string& type : in_types)
    {
        columns += std::string(columns.empty() ? "" : ",") +
                   "{\"columnName\":\"C\",\"displaySize\":" + std::to_string(in_displaySize) +
                   ",\"nullable\":1,\"type\":{\"type\":\"scalar\",\"name\":\"" + type + "\"}}";
    }
    std::string parameters;
    for (int type : in_parameterTypes)
    {
        parameters +=
            std::string(parameters.empty() ? "" : ",") + "{\"parameterType\":" + std::to_string(type) + "}";
    }
    // The statement id is fixed at 5 and the query text at "SELECT". Other tests rest on both: an
    // executeResults answer must name statement 5 to fit a context prepared from here, and one
    // that names 7 is refused with the parameters "5" and "7".
    return std::string("{\"response\":\"") + in_kind +
           "\",\"statement\":{\"id\":5,\"signature\":{\"sql\":\"SELECT\"," + "\"columns\":[" + columns +
           "],\"parameters\":[" + parameters + "]}}}";
}

// in_done is a piece of JSON, not a flag: either a whole member with its trailing comma, such as
// "done":false, or "" to leave the member out. in_rows is the inside of the rows array, so two
// rows of one column are written [1],[2]. The offset in the answer stays 0 even for later frames;
// the offset tests look at what the client was asked for instead.
std::string Frame(const std::string& in_rows, const char* in_done)
{
    return std::string("{\"offset\":0,") + in_done + "\"rows\":[" + in_rows + "]}";
}

// By default the frame is the last one. A script with further answers must pass "done":false here,
// or the reader stops before it reaches them.
std::string FetchAnswer(const std::string& in_rows, const char* in_done = "\"done\":true,")
{
    return "{\"response\":\"fetch\",\"frame\":" + Frame(in_rows, in_done) + "}";
}

// The kind can be replaced so that a test can send it in another mix of upper and lower case. As
// with FetchAnswer, the default is a result that is complete in its first frame and needs no
// fetch.
std::string ResultSetAnswer(const std::string& in_rows, const char* in_done = "\"done\":true,",
                            const char* in_kind = "resultSet")
{
    return std::string("{\"response\":\"") + in_kind + "\",\"firstFrame\":" + Frame(in_rows, in_done) + "}";
}

// GoogleTest builds a new fixture object for each test, so settings that one test changes do not
// reach the next. Within a test they stay as last set, which matters in the loops: a setting has
// to be assigned before the context and the result set of that pass are built from it.
class POAvaticaJSONResultSetTest : public ::testing::Test
{
protected:
    // The context works over the shared m_client, so its destruction counts in m_client.m_closes.
    // The default display size of 5 is what makes a CHAR cell "ab" read back as "ab" and three
    // blanks in the conversion test.
    std::unique_ptr<POAvaticaJSONExecutionContext> Prepared(const std::vector<std::string>& in_types,
                                                            int in_displaySize = 5)
    {
        std::unique_ptr<POAvaticaJSONExecutionContext> context(
            new POAvaticaJSONExecutionContext(m_settings, m_log, m_client));
        context->InitializeMetadata(PrepareAnswer(in_types, in_displaySize));
        return context;
    }

    // For results that are expected to be read to their end. A failure on the way passes out of
    // this method and the values read so far are lost with the local vector; a test that needs
    // them calls ReadInto with a vector of its own.
    std::vector<int64_t> ReadAll(POAvaticaJSONResultSet& in_result)
    {
        std::vector<int64_t> values;
        ReadInto(in_result, values);
        return values;
    }

    // A client of its own whose fetches get the answers in order.
    static std::unique_ptr<ScriptedJSONClient> ClientAnswering(const std::vector<std::string>& in_fetches)
    {
        std::unique_ptr<ScriptedJSONClient> client(new ScriptedJSONClient());
        for (const std::string& answer : in_fetches)
        {
            // Answers are queued in the order given, one for each fetch. An answer that starts
            // with "!" scripts a failing fetch, and the text after the mark comes back as the
            // parameter of the error: "!connection reset" gives "connection reset".
            client->Then(answer);
        }
        return client;
    }

    // A prepared statement's context over the client with one BIGINT column.
    std::unique_ptr<POAvaticaJSONExecutionContext> BigintContext(IPOClient& in_client)
    {
        // The context closes its statement through the client when it is destroyed, so in_client
        // must outlive it. The callers declare the client before the context, which makes the
        // context go first.
        std::unique_ptr<POAvaticaJSONExecutionContext> context(
            new POAvaticaJSONExecutionContext(m_settings, m_log, in_client));
        context->InitializeMetadata(PrepareAnswer({"BIGINT"}));
        return context;
    }

    // The first column's values up to the end, or up to a failure, which passes on.
    void ReadInto(POAvaticaJSONResultSet& in_result, std::vector<int64_t>& io_values)
    {
        // One value object, made from the column's own metadata, is reused for all rows. Its
        // buffer holds the cell last read, so the loop copies the number out before the next
        // RetrieveData replaces it.
        Varav::DSI::IColumn* column = in_result.GetSelectColumns()->GetColumn(0);
        AutoPtr<SqlData> data =
            Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column->GetMetadata());
        // A result set starts before its first row, so a Move has to succeed before a cell can be
        // read. In RetrieveData the 0 is the offset within the cell and -1 means no maximum, so
        // the whole value arrives in one call.
        while (in_result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            in_result.RetrieveData(0, data.Get(), 0, -1);
            // The cast holds for BIGINT columns, whose buffer is an int64_t. Nulls are not looked
            // at either, so the helper suits results of one BIGINT column without null cells.
            io_values.push_back(*static_cast<int64_t*>(data->GetBuffer()));
        }
    }

    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_INFO};
    ScriptedJSONClient m_client;
};

// The contexts live in blocks of their own because the close is sent by the destructor: the count
// of closes can be checked only after the block ends. It goes to 1 after the prepared statement,
// to 2 after the executed one, and stays at 2 for a context that never learned of a statement.
TEST_F(POAvaticaJSONResultSetTest, ContextReadsPrepareAndResultSetAnswers)
{
    {
        POAvaticaJSONExecutionContext context(m_settings, m_log, m_client);
        // The kind is sent in capitals on purpose, as it has to be recognised without regard to
        // case. The parameter codes 12 and 3 make the two parameters that GetNumParams counts.
        context.InitializeMetadata(PrepareAnswer({"INTEGER", "VARCHAR"}, 40, {12, 3}, "PREPARE"));
        EXPECT_EQ(5, context.GetStatementId());
        EXPECT_EQ("SELECT", context.GetQuery());
        EXPECT_EQ(2u, context.GetNumParams());
        EXPECT_TRUE(context.IsParameterized());
        ASSERT_EQ(2u, context.GetColumnMetadata()->GetColumnCount());
        EXPECT_EQ(SQL_INTEGER, context.GetColumnMetadata()->GetColumn(0)->GetMetadata()->GetSqlType());
        // The display size of 40 becomes the length of the VARCHAR column.
        EXPECT_EQ(40u,
                  context.GetColumnMetadata()->GetColumn(1)->GetMetadata()->GetLengthOrIntervalPrecision());
    }
    EXPECT_EQ(1, m_client.m_closes.load());

    {
        POAvaticaJSONExecutionContext context(m_settings, m_log, m_client);
        // In this answer the signature sits one level deeper, under "results", and the statement
        // is named by "statementId" instead of "id". The signature carries no SQL, so the query is
        // empty, and its empty column list is valid: the context has zero columns and an open
        // statement to close.
        context.InitializeMetadata("{\"response\":\"Service$ExecuteResponse\",\"results\":{\"response\":"
                                   "\"resultSet\",\"statementId\":9,\"signature\":{\"columns\":[]}}}");
        EXPECT_EQ(9, context.GetStatementId());
        EXPECT_EQ("", context.GetQuery());
        EXPECT_TRUE(context.IsStatementOpen());
        EXPECT_EQ(0u, context.GetColumnMetadata()->GetColumnCount());
    }
    EXPECT_EQ(2, m_client.m_closes.load());

    {
        // Never initialised: nothing to close on the server.
        POAvaticaJSONExecutionContext context(m_settings, m_log, m_client);
    }
    EXPECT_EQ(2, m_client.m_closes.load());
}

TEST_F(POAvaticaJSONResultSetTest, ContextRefusesAnswersItCannotRead)
{
    struct Case
    {
        std::string answer;
        const char* key;
    };
    // The table goes from outside to inside. The first two answers parse but are of a kind or
    // shape the context does not take; the third is no JSON at all; the next three lack a member
    // that their shape requires; the last is complete and fails only at the name of its column
    // type.
    const Case kCases[] = {
        {"{\"response\":\"fetch\"}", "POInitializeMetadataError"},
        {"[1]", "POInitializeMetadataError"},
        {"not json", "RapidJSONParseError"},
        {"{\"statement\":{}}", "GetMemberElementValueRequiredError"},
        {"{\"response\":\"prepare\"}", "GetMemberElementValueRequiredError"},
        {"{\"response\":\"resultSet\"}", "GetMemberElementValueRequiredError"},
        {PrepareAnswer({"NO_SUCH_TYPE"}), "POUnknownType"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.answer);
        // A new context for each case, so that what a refused answer left behind cannot decide the
        // next one.
        POAvaticaJSONExecutionContext context(m_settings, m_log, m_client);
        EXPECT_EQ(c.key, Catch([&]() { context.InitializeMetadata(c.answer); }).key);
    }
}

// DECIMAL columns and parameters take the signature's precision and scale when they describe
// a DECIMAL (1 to 32,767 digits, as many as SQL_DESC_PRECISION holds, 0 to all of them after
// the point; more than 38 too, which no SQL_NUMERIC_STRUCT holds); otherwise a column takes
// the undeclared digits and a parameter the configured ones.
TEST_F(POAvaticaJSONResultSetTest, DecimalDigitsFromTheSignature)
{
    struct Case
    {
        int32_t precision;
        int32_t scale;
        // the column's and the parameter's precision and scale
        int16_t columnPrecision;
        int16_t columnScale;
        int16_t parameterPrecision;
        int16_t parameterScale;
    };
    // The refused precisions include values that look right once cut to 16 bits: 65538 is 65536 +
    // 2 and would turn into precision 2 with scale 2, a valid pair. They must be judged as 32-bit
    // numbers before they are narrowed. 32768 is one past the largest int16_t, and {5, 6} and {5,
    // -1} are a scale above the precision and one below zero.
    const Case kCases[] = {
        {7, 2, 7, 2, 7, 2},
        {5, 2, 5, 2, 5, 2},
        {38, 38, 38, 38, 38, 38},
        {1, 0, 1, 0, 1, 0},
        {39, 2, 39, 2, 39, 2},
        {50, 10, 50, 10, 50, 10},
        {2048, 2047, 2048, 2047, 2048, 2047},
        {32767, 32767, 32767, 32767, 32767, 32767},
        // No digits: the column has the most a precision holds, with a scale past what an
        // SQL_NUMERIC_STRUCT states, so that no read by its description cuts a value (38,0
        // read 12.5 as 12); the parameter the configured ones.
        {0, 0, 32767, 16383, 38, 15},
        {32768, 2, 32767, 16383, 38, 15},
        {65538, 2, 32767, 16383, 38, 15},
        {5, 6, 32767, 16383, 38, 15},
        {5, -1, 32767, 16383, 38, 15},
        {-7, 2, 32767, 16383, 38, 15},
        {0, -3, 32767, 16383, 38, 15},
    };
    for (const Case& c : kCases)
    {
        // The same digits are sent for the DECIMAL column, the INTEGER column and the DECIMAL
        // parameter. That shows in one answer that the DECIMAL column and the parameter take them,
        // with different defaults when they are unusable, and that the INTEGER column ignores
        // them.
        const std::string digits =
            "\"precision\":" + std::to_string(c.precision) + ",\"scale\":" + std::to_string(c.scale);
        SCOPED_TRACE(digits);
        POAvaticaJSONExecutionContext context(m_settings, m_log, m_client);
        context.InitializeMetadata("{\"response\":\"prepare\",\"statement\":{\"id\":1,\"signature\":{\"columns\":["
                                   "{" + digits + ",\"type\":{\"type\":\"scalar\",\"name\":\"DECIMAL\"}},"
                                   "{" + digits + ",\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}],"
                                   "\"parameters\":[{\"parameterType\":3," + digits + "}]}}}");
        const Varav::Support::SqlTypeMetadata* type = context.GetColumnMetadata()->GetColumn(0)->GetMetadata();
        EXPECT_EQ(SQL_DECIMAL, type->GetSqlType());
        EXPECT_EQ(c.columnPrecision, type->GetPrecision());
        EXPECT_EQ(c.columnScale, type->GetScale());
        // Display size and octet length follow: the digits, a sign and a point.
        EXPECT_EQ(static_cast<uint32_t>(c.columnPrecision + 2), type->GetDisplaySize(0));
        // With 32767 digits the sum is 32769, more than an int16_t holds, so sizes are compared as
        // uint32_t. For {7, 2} both sizes are 9.
        EXPECT_EQ(static_cast<uint32_t>(c.columnPrecision + 2), type->GetOctetLength());
        // Other types keep their own digits.
        const Varav::Support::SqlTypeMetadata* other = context.GetColumnMetadata()->GetColumn(1)->GetMetadata();
        EXPECT_EQ(10, other->GetPrecision());
        EXPECT_EQ(0, other->GetScale());
        // Parameters are counted from 1, while GetColumn above counts from 0.
        const POParameterDescription described = context.DescribeParameter(1);
        EXPECT_EQ(c.parameterPrecision, described.m_precision);
        EXPECT_EQ(c.parameterScale, described.m_scale);
    }
}

TEST_F(POAvaticaJSONResultSetTest, ContextDescribesColumnsAndParameters)
{
    POAvaticaJSONExecutionContext context(m_settings, m_log, m_client);
    // The first column is an array whose type name is INTEGER: the kind of the type decides before
    // its name, so it is described as wide text. Its nullable of 3 comes out as 2, while the 0 of
    // the second column stays 0. "writable" without "definitelyWritable" gives 2 for m_updatable
    // and "definitelyWritable" gives 1, whether or not "writable" was sent.
    context.InitializeMetadata(
        "{\"response\":\"prepare\",\"statement\":{\"id\":1,\"signature\":{\"columns\":["
        "{\"nullable\":3,\"writable\":true,\"definitelyWritable\":false,\"type\":{\"type\":\"array\","
        "\"name\":"
        "\"INTEGER\"}},"
        "{\"nullable\":0,\"definitelyWritable\":true,\"searchable\":true,\"type\":{\"type\":\"scalar\","
        "\"name\":"
        "\"TIMESTAMP\"}},"
        "{\"displaySize\":7,\"type\":{\"type\":\"scalar\",\"name\":\"UNSIGNED_INT\"}}],"
        "\"parameters\":[{\"parameterType\":3},{\"parameterType\":12},{\"parameterType\":-3},"
        "{\"parameterType\":93}]}}}");
    Varav::DSI::IColumns* columns = context.GetColumnMetadata();
    ASSERT_EQ(3u, columns->GetColumnCount());
    EXPECT_EQ(SQL_WVARCHAR, columns->GetColumn(0)->GetMetadata()->GetSqlType());
    EXPECT_EQ(2, columns->GetColumn(0)->GetColumnMetadata()->m_nullable);
    EXPECT_EQ(2, columns->GetColumn(0)->GetColumnMetadata()->m_updatable);
    EXPECT_EQ(0, columns->GetColumn(1)->GetColumnMetadata()->m_nullable);
    EXPECT_EQ(1, columns->GetColumn(1)->GetColumnMetadata()->m_updatable);
    EXPECT_EQ(3, columns->GetColumn(1)->GetColumnMetadata()->m_searchable);
    // Three digits of a second's fraction, in line with the server's timestamps, which are counts
    // of milliseconds.
    EXPECT_EQ(3, columns->GetColumn(1)->GetMetadata()->GetPrecision());
    EXPECT_TRUE(columns->GetColumn(2)->GetMetadata()->IsUnsigned());

    // None of these parameters states digits or a length, so the defaults show: 38 and 15 for the
    // decimal, 1024 for text and for binary data, and 3 fraction digits for the timestamp. There
    // are four parameters, so number 5 is the first one out of range.
    const POParameterDescription decimal = context.DescribeParameter(1);
    EXPECT_EQ(38, decimal.m_precision);
    EXPECT_EQ(15, decimal.m_scale);
    EXPECT_EQ(1024u, context.DescribeParameter(2).m_length);
    EXPECT_EQ(1024u, context.DescribeParameter(3).m_length);
    EXPECT_EQ(3, context.DescribeParameter(4).m_scale);
    EXPECT_EQ("InvalidColumnNum", Catch([&]() { context.DescribeParameter(5); }).key);
}

TEST_F(POAvaticaJSONResultSetTest, MovesThroughFramesWithAndWithoutTheFetchThread)
{
    struct Case
    {
        const char* what;
        bool doubleBuffer;
        std::string first;
        std::vector<std::string> fetches;
        std::vector<int64_t> expected;
        int fetchCount; // -1: not checked (the fetch thread may run ahead)
    };
    // The counts show when the server is asked. A first frame marked done needs no fetch, even
    // when it is empty. With rows 1, then 2 and 3, then 4, two fetches follow the first frame.
    // Only a JSON true ends the result, so "done":1 leads to one more fetch, and a prepare answer,
    // which has no frame, acts like an empty first frame that is not the last.
    const Case kCases[] = {
        {"done first frame, buffer on", true, ResultSetAnswer("[1],[2]"), {}, {1, 2}, 0},
        {"done first frame, buffer off", false, ResultSetAnswer("[1],[2]"), {}, {1, 2}, 0},
        {"empty done first frame", false, ResultSetAnswer(""), {}, {}, 0},
        {"empty first frame not done fetches",
         false,
         ResultSetAnswer("", "\"done\":false,"),
         {FetchAnswer("[3]")},
         {3},
         1},
        {"two more frames, buffer off",
         false,
         ResultSetAnswer("[1]", "\"done\":false,"),
         {FetchAnswer("[2],[3]", "\"done\":false,"), FetchAnswer("[4]")},
         {1, 2, 3, 4},
         2},
        {"two more frames, buffer on",
         true,
         ResultSetAnswer("[1]", "\"done\":false,"),
         {FetchAnswer("[2],[3]", "\"done\":false,"), FetchAnswer("[4]")},
         {1, 2, 3, 4},
         -1},
        {"an empty fetched frame that is not the last is fetched past",
         false,
         ResultSetAnswer("[1]", "\"done\":false,"),
         {FetchAnswer("", "\"done\":false,"), FetchAnswer("[9]")},
         {1, 9},
         2},
        {"kinds compare without case",
         false,
         ResultSetAnswer("[1]", "\"done\":true,", "ReSuLtSeT"),
         {},
         {1},
         0},
        {"done as 1 is not done",
         false,
         ResultSetAnswer("[1]", "\"done\":1,"),
         {FetchAnswer("[2]")},
         {1, 2},
         1},
        {"a prepare answer holds no frame",
         false,
         "{\"response\":\"prepare\"}",
         {FetchAnswer("[7]")},
         {7},
         1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        m_settings.m_enableDoubleBuffer = c.doubleBuffer;
        // Client, context and result set are declared in this order so that they are destroyed in
        // reverse: the result set uses the context and the client, and the context closes its
        // statement through the client. The result set has a block of its own, so the last count
        // is read after it is gone.
        std::unique_ptr<ScriptedJSONClient> client = ClientAnswering(c.fetches);
        std::unique_ptr<POAvaticaJSONExecutionContext> context = BigintContext(*client);
        {
            POAvaticaJSONResultSet result(c.first, *context, *client, m_settings, m_log);
            EXPECT_EQ(c.expected, ReadAll(result));
            // The end stays the end without asking the server again.
            const int fetches = client->m_fetches.load();
            EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
            if (!c.doubleBuffer)
            {
                EXPECT_EQ(fetches, client->m_fetches.load());
            }
        }
        if (c.fetchCount >= 0)
        {
            EXPECT_EQ(c.fetchCount, client->m_fetches.load());
        }
    }
}

TEST_F(POAvaticaJSONResultSetTest, FetchOffsetsArePositionsInTheWholeResult)
{
    // Each fetch asks for the frame that starts after every row received so far, and nothing
    // is asked after the last frame or a failure, whichever thread sends the fetches.
    struct Case
    {
        const char* what;
        std::string first;
        std::vector<std::string> fetches;
        std::vector<int64_t> expected;
        std::vector<uint64_t> offsets;
    };
    // Traced for the first case: two rows came with the answer, so the first fetch asks for offset
    // 2; it brings three rows, so the next asks for 5; that brings two, so the last asks for 7 and
    // is marked done. In the third case the empty frame adds no rows, and offset 1 is asked for
    // twice.
    const Case kCases[] = {
        {"a first frame of two rows",
         ResultSetAnswer("[1],[2]", "\"done\":false,"),
         {FetchAnswer("[3],[4],[5]", "\"done\":false,"), FetchAnswer("[6],[7]", "\"done\":false,"),
          FetchAnswer("[8]")},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {2, 5, 7}},
        {"an empty first frame",
         ResultSetAnswer("", "\"done\":false,"),
         {FetchAnswer("[1],[2]", "\"done\":false,"), FetchAnswer("[3]")},
         {1, 2, 3},
         {0, 2}},
        {"a fetched frame without rows that is not the last",
         ResultSetAnswer("[1]", "\"done\":false,"),
         {FetchAnswer("", "\"done\":false,"), FetchAnswer("[9]")},
         {1, 9},
         {1, 1}},
    };
    for (const Case& c : kCases)
    {
        for (bool doubleBuffer : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (doubleBuffer ? ", fetch thread" : ", reader's thread"));
            m_settings.m_enableDoubleBuffer = doubleBuffer;
            std::unique_ptr<ScriptedJSONClient> client = ClientAnswering(c.fetches);
            std::unique_ptr<POAvaticaJSONExecutionContext> context = BigintContext(*client);
            {
                POAvaticaJSONResultSet result(c.first, *context, *client, m_settings, m_log);
                EXPECT_EQ(c.expected, ReadAll(result));
            }
            // Compared after the result set is destroyed. The list must be the same on both
            // threads: a fetch sent ahead of the reader may not go past the last frame, which an
            // extra offset here would show.
            EXPECT_EQ(c.offsets, client->Offsets());
        }
    }
    // A failed fetch is the last one the fetch thread sends.
    ScriptedJSONClient client;
    m_settings.m_enableDoubleBuffer = true;
    // The first fetch fails. The second answer is there as bait: had the thread gone on after the
    // failure, the client would have had an answer for it and its list of offsets would hold a
    // second entry.
    client.Then("!gone");
    client.Then(FetchAnswer("[9]"));
    POAvaticaJSONExecutionContext context(m_settings, m_log, client);
    context.InitializeMetadata(PrepareAnswer({"BIGINT"}));
    {
        POAvaticaJSONResultSet result(ResultSetAnswer("[1]", "\"done\":false,"), context, client, m_settings,
                                      m_log);
        // The first row came with the answer and must still be delivered, even if the fetch thread
        // has already failed by then. The failure is raised by the Move that needs the missing
        // frame.
        EXPECT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ("POAvaticaFetchError", Catch([&] { result.Move(Varav::DSI::DSI_DIR_NEXT, 0); }).key);
        // Raised again, from what the result kept: nothing more is asked.
        EXPECT_EQ("POAvaticaFetchError", Catch([&] { result.Move(Varav::DSI::DSI_DIR_NEXT, 0); }).key);
    }
    EXPECT_EQ(std::vector<uint64_t>{1}, client.Offsets());
}

// A result ends only at a frame marked done: a frame without rows that is not the last is
// fetched past (the fourth such answer in a row fails, 08S01), and a server that lost the
// statement or its result is heard as an error, never as the end.
TEST_F(POAvaticaJSONResultSetTest, AResultEndsOnlyAtAFrameMarkedDone)
{
    // Three ways for a fetch to bring nothing: here a frame with an empty row list, next a null in
    // place of the frame. The table adds a frame with neither "done" nor rows through
    // FetchAnswer("", "").
    const std::string empty = FetchAnswer("", "\"done\":false,");
    const std::string nullFrame = "{\"response\":\"fetch\",\"frame\":null}";
    const std::string rest = FetchAnswer("[3],[4]");
    struct Case
    {
        const char* what;
        std::vector<std::string> fetches;
        std::vector<int64_t> expected;
        const char* key; // "": the end
        Varav::Support::DiagState state;
        std::vector<uint64_t> offsets;
    };
    const Varav::Support::DiagState general = Varav::Support::DIAG_GENERAL_ERROR;
    // The first frame holds two rows, so each fetch that follows an empty answer asks for offset 2
    // again. Three empty answers and then rows make four fetches and a complete result. With four
    // empty answers the fourth fails, so the fifth answer in that script is not asked for. A lost
    // result outweighs the frame beside it: the row 3 sent with "missingResults" is not delivered,
    // although its frame says done.
    const Case kCases[] = {
        {"an empty frame", {empty, rest}, {1, 2, 3, 4}, "", general, {2, 2}},
        {"a null frame", {nullFrame, rest}, {1, 2, 3, 4}, "", general, {2, 2}},
        {"a frame without done or rows", {FetchAnswer("", ""), rest}, {1, 2, 3, 4}, "", general, {2, 2}},
        {"three empty answers", {empty, nullFrame, empty, rest}, {1, 2, 3, 4}, "", general, {2, 2, 2, 2}},
        {"four empty answers",
         {empty, nullFrame, empty, empty, rest},
         {1, 2},
         "POFetchNoProgress",
         Varav::Support::DIAG_COMM_LINK_FAILURE,
         {2, 2, 2, 2}},
        {"an empty last frame", {FetchAnswer("")}, {1, 2}, "", general, {2}},
        {"the statement lost",
         {"{\"response\":\"fetch\",\"frame\":null,\"missingStatement\":true,\"missingResults\":false}"},
         {1, 2},
         "POStatementLost",
         general,
         {2}},
        {"the result lost",
         {"{\"response\":\"fetch\",\"missingResults\":true}"},
         {1, 2},
         "POResultLost",
         general,
         {2}},
        {"the result lost, with rows",
         {"{\"response\":\"fetch\",\"missingResults\":true,\"frame\":{\"done\":true,\"rows\":[[3]]}}"},
         {1, 2},
         "POResultLost",
         general,
         {2}},
        {"the result lost after a frame",
         {FetchAnswer("[3]", "\"done\":false,"), "{\"response\":\"fetch\",\"missingResults\":true}"},
         {1, 2, 3},
         "POResultLost",
         general,
         {2, 3}},
    };
    for (const Case& c : kCases)
    {
        for (const bool doubleBuffer : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (doubleBuffer ? ", fetch thread" : ", reader's thread"));
            m_settings.m_enableDoubleBuffer = doubleBuffer;
            std::unique_ptr<ScriptedJSONClient> client = ClientAnswering(c.fetches);
            std::unique_ptr<POAvaticaJSONExecutionContext> context = BigintContext(*client);
            {
                POAvaticaJSONResultSet result(ResultSetAnswer("[1],[2]", "\"done\":false,"), *context, *client,
                                              m_settings, m_log);
                // ReadInto with a vector outside the lambda keeps the rows read before the
                // failure, so a case can require both the rows and the error. ReadAll would lose
                // them.
                std::vector<int64_t> values;
                const Thrown thrown = Catch([&]() { ReadInto(result, values); });
                EXPECT_EQ(c.expected, values);
                EXPECT_EQ(c.key, thrown.key);
                EXPECT_EQ(c.state, thrown.state);
                // A server that answers without end and without rows cannot be trusted any more.
                EXPECT_EQ(Varav::Support::DIAG_COMM_LINK_FAILURE == c.state, client->IsConnectionLost());
                // The end stays the end, and a failure stays one: moving again raises it again
                // (rows lost never look like the end) and asks the server for nothing.
                for (int again = 0; again < 2; ++again)
                {
                    // Stays false when Move throws, so the one check below covers both outcomes:
                    // an end that returns false and a failure that is raised.
                    bool isMoved = false;
                    const Thrown next = Catch([&]() { isMoved = result.Move(Varav::DSI::DSI_DIR_NEXT, 0); });
                    EXPECT_FALSE(isMoved);
                    EXPECT_EQ(c.key, next.key);
                    EXPECT_EQ(c.state, next.state);
                }
            }
            EXPECT_EQ(c.offsets, client->Offsets());
        }
    }
}

// This result set is built by the constructor that takes the context as a unique_ptr and owns it
// from then on. Both the fetch thread and the frame check of older servers are switched on in the
// settings, and the test shows that neither applies to a catalog result.
TEST_F(POAvaticaJSONResultSetTest, CatalogResultsFetchOnTheReadersThreadAndOwnTheirContext)
{
    m_settings.m_enableDoubleBuffer = true;
    m_settings.m_isCalcite13 = true;
    m_client.Then(FetchAnswer("[\"two\"]"));
    std::unique_ptr<POAvaticaJSONExecutionContext> context(
        new POAvaticaJSONExecutionContext(m_settings, m_log, m_client));
    context->InitializeMetadata(PrepareAnswer({"BIGINT"}));
    {
        // A string in a BIGINT column: a catalog frame is never checked.
        POAvaticaJSONResultSet result(ResultSetAnswer("[\"one\"]", "\"done\":false,"), std::move(context),
                                      m_client, m_settings, m_log);
        EXPECT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        // No fetch may have been sent while the reader is still on the first frame. The second
        // Move sends the one fetch itself, so the count goes from 0 to 1 exactly there and no
        // thread can have run ahead.
        EXPECT_EQ(0, m_client.m_fetches.load());
        EXPECT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        EXPECT_EQ(1, m_client.m_fetches.load());
        EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    }
    // The test gave its context away, so this close came from the result set, which destroyed the
    // context when its block ended.
    EXPECT_EQ(1, m_client.m_closes.load());
}

TEST_F(POAvaticaJSONResultSetTest, FetchFailuresEndTheResultAndAreRaisedAgain)
{
    for (bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(doubleBuffer);
        ScriptedJSONClient client;
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        // A failing fetch with "connection reset" as its text. It is the only scripted answer, and
        // the count at the end of the loop must be 1: the second error comes from what the result
        // set kept, not from a second failing fetch.
        client.Then("!connection reset");
        POAvaticaJSONExecutionContext context(m_settings, m_log, client);
        context.InitializeMetadata(PrepareAnswer({"BIGINT"}));
        POAvaticaJSONResultSet result(ResultSetAnswer("[1]", "\"done\":false,"), context, client, m_settings,
                                      m_log);
        // The row of the first frame is readable in spite of the failure behind it, with and
        // without the fetch thread.
        EXPECT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        const Thrown thrown = Catch([&]() { result.Move(Varav::DSI::DSI_DIR_NEXT, 0); });
        EXPECT_EQ("POAvaticaFetchError", thrown.key);
        EXPECT_EQ(std::vector<std::string>{"connection reset"}, thrown.params);
        // The rows after the failure are lost: a later fetch fails the same way, never ends.
        const Thrown again = Catch([&]() { EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0)); });
        EXPECT_EQ("POAvaticaFetchError", again.key);
        EXPECT_EQ(thrown.params, again.params);
        EXPECT_EQ(1, client.m_fetches.load());
    }
}

TEST_F(POAvaticaJSONResultSetTest, RefusesAnswersItCannotRead)
{
    struct Case
    {
        std::string answer;
        const char* key;
        std::vector<std::string> params;
    };
    // An executeResults answer must hold exactly one result: none and two are refused with the
    // same key. Its statement id is compared with the prepared one, hence "5" and "7". The flags
    // for a lost statement or result are looked at before the rest, so they are reported even when
    // the frame or the list of results is missing or empty. For the blank answer the second
    // parameter is the parse offset 2, after both spaces.
    const Case kCases[] = {
        {"  ", "RapidJSONParseError", {"The document is empty.", "2"}},
        {"[]", "POAvaticaMissingResponseJSONObjectError", {"[]"}},
        {"{}", "GetMemberElementValueRequiredError", {"response"}},
        {"{\"response\":null}", "POMissingJSONResponseMemberError", {"response", "{\"response\":null}"}},
        {"{\"response\":\"resultSet\"}", "GetMemberElementValueRequiredError", {"firstFrame"}},
        {"{\"response\":\"fetch\"}", "GetMemberElementValueRequiredError", {"frame"}},
        {"{\"response\":\"executeResults\",\"results\":[]}", "ParseCurrentFrameError", {}},
        {"{\"response\":\"executeResults\",\"results\":[{\"firstFrame\":{}},{\"firstFrame\":{}}]}",
         "ParseCurrentFrameError",
         {}},
        {"{\"response\":\"executeResults\",\"results\":[{\"statementId\":7,\"firstFrame\":{}}]}",
         "POWrongStmtIDError",
         {"5", "7"}},
        // An older server's execute answer is a fetch answer.
        {"{\"response\":\"fetch\",\"missingStatement\":true,\"frame\":{\"done\":true,\"rows\":[]}}",
         "POStatementLost",
         {}},
        {"{\"response\":\"fetch\",\"missingResults\":true}", "POResultLost", {}},
        {"{\"response\":\"executeResults\",\"missingStatement\":true,\"results\":[]}", "POStatementLost", {}},
        // Answers are quoted on one line, and only their start.
        {"[\"a\\nb\",\n\"" + std::string(300, 'x') + "\"]",
         "POAvaticaMissingResponseJSONObjectError",
         {"[\"a\\nb\",\\x0A\"" + std::string(RESTAction::QUOTE_LIMIT - 10, 'x') + "..."}},
    };
    // One context serves the whole table and then the good answer at the end. A refused answer
    // must therefore leave it usable for the next result set.
    std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"BIGINT"});
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.answer);
        const Thrown thrown =
            Catch([&]() { POAvaticaJSONResultSet result(c.answer, *context, m_client, m_settings, m_log); });
        EXPECT_EQ(c.key, thrown.key);
        // Worked for the quoted answer: ten of its characters come before the first x, among them
        // one real newline, shown as \x0A. QUOTE_LIMIT - 10 characters x follow and then the three
        // dots, so the limit counts characters of the answer, not of the escaped text. The
        // backslash and n inside the JSON string are two ordinary characters and stay as they are.
        EXPECT_EQ(c.params, thrown.params);
    }
    POAvaticaJSONResultSet result(
        "{\"response\":\"executeResults\",\"results\":[{\"statementId\":5,\"firstFrame\":{\"done\":true,"
        "\"rows\":[[4]]}}]}",
        *context, m_client, m_settings, m_log);
    EXPECT_EQ(std::vector<int64_t>{4}, ReadAll(result));
}

TEST_F(POAvaticaJSONResultSetTest, DecodesStandardBase64AndRefusesAnythingElse)
{
    struct Case
    {
        const char* text;
        bool valid;
        std::vector<unsigned char> bytes;
    };
    // Padding may be left out altogether but not in part, so "AAECAw" is read and "AA=" is
    // refused. A single leftover character carries 6 bits, less than a byte, which rules out "A"
    // and "AAECA". "AB==" is refused because the 4 bits left over after its one byte are 0001 and
    // not zero. The URL alphabet, blanks, line ends and text after padding are refused too.
    const Case kCases[] = {
        {"", true, {}},
        {"AA==", true, {0}},
        {"AAE=", true, {0, 1}},
        {"AAEC", true, {0, 1, 2}},
        {"AAECAw", true, {0, 1, 2, 3}},
        {"AAECAw==", true, {0, 1, 2, 3}},
        {"AAECAwQ", true, {0, 1, 2, 3, 4}},
        {"+/+/", true, {0xFB, 0xFF, 0xBF}},
        {"A", false, {}},
        {"AAECA", false, {}},
        {"AA=", false, {}},
        {"AA==AA==", false, {}},
        {"A===", false, {}},
        {"AB==", false, {}},
        {"AA-_", false, {}},
        {"AA E", false, {}},
        {"AAEC\n", false, {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        std::vector<unsigned char> bytes;
        EXPECT_EQ(c.valid, POAvaticaJSONResultSet::DecodeBase64(c.text, strlen(c.text), bytes));
        if (c.valid)
        {
            // The bytes are compared for accepted text alone. What the vector holds after a
            // refusal is left open here, so a caller has to go by the returned flag.
            EXPECT_EQ(c.bytes, bytes);
        }
    }
}

TEST_F(POAvaticaJSONResultSetTest, ConvertsCellsByColumnType)
{
    struct Case
    {
        const char* type;
        const char* cell;
        std::function<void(SqlData&)> check;
    };
    // Makes a check for a binary cell. The expected bytes are captured by copy, because the check
    // is kept in the table and runs long after this call has returned. The length is asserted
    // first: the comparison below reads as many bytes as the value claims to have.
    const auto bytes = [](std::vector<unsigned char> in_expected)
    {
        return [in_expected](SqlData& in_data)
        {
            ASSERT_EQ(in_expected.size(), in_data.GetLength());
            const unsigned char* actual = static_cast<const unsigned char*>(in_data.GetBuffer());
            EXPECT_EQ(in_expected, std::vector<unsigned char>(actual, actual + in_data.GetLength()));
        };
    };
    const auto text = [](std::string in_expected)
    {
        return [in_expected](SqlData& in_data) {
            EXPECT_EQ(in_expected,
                      std::string(static_cast<const char*>(in_data.GetBuffer()), in_data.GetLength()));
        };
    };
    // The comparison is of the text, not of the value, so "12.50" has to keep its last zero while
    // 12.5 must not gain one.
    const auto decimal = [](std::string in_expected)
    {
        return [in_expected](SqlData& in_data)
        {
            EXPECT_EQ(in_expected,
                      static_cast<Varav::Support::ZOVExactNumericType*>(in_data.GetBuffer())->ToString(true));
        };
    };
    // Dates count days from 1970-01-01, so 1 is the second of January. Timestamps count
    // milliseconds: 86400123 is one day of 86400000 and 123 more, and the 123 milliseconds appear
    // as a fraction of 123000000 nanoseconds. FLOAT is read as a double, which is why 0.1 compares
    // equal to the double literal. The CHAR cell is padded to the helper's display size of 5.
    const Case kCases[] = {
        {"CHAR", "\"ab\"", text("ab   ")},
        {"VARCHAR", "\"h\\u00e9llo\"", text("h\xc3\xa9llo")},
        {"BOOLEAN", "true", [](SqlData& d) { EXPECT_EQ(1, *static_cast<uint8_t*>(d.GetBuffer())); }},
        {"BOOLEAN", "false", [](SqlData& d) { EXPECT_EQ(0, *static_cast<uint8_t*>(d.GetBuffer())); }},
        {"TINYINT", "-2", [](SqlData& d) { EXPECT_EQ(-2, *static_cast<int8_t*>(d.GetBuffer())); }},
        {"INTEGER", "-7", [](SqlData& d) { EXPECT_EQ(-7, *static_cast<int32_t*>(d.GetBuffer())); }},
        {"BIGINT", "-9000000000",
         [](SqlData& d) { EXPECT_EQ(-9000000000LL, *static_cast<int64_t*>(d.GetBuffer())); }},
        {"UNSIGNED_LONG", "18446744073709551615",
         [](SqlData& d) { EXPECT_EQ(UINT64_MAX, *static_cast<uint64_t*>(d.GetBuffer())); }},
        {"DOUBLE", "3", [](SqlData& d) { EXPECT_EQ(3.0, *static_cast<double*>(d.GetBuffer())); }},
        {"FLOAT", "0.1", [](SqlData& d) { EXPECT_EQ(0.1, *static_cast<double*>(d.GetBuffer())); }},
        {"DECIMAL", "\"12.50\"", decimal("12.50")},
        {"DECIMAL", "12.5", decimal("12.5")},
        {"DECIMAL", "12345678901234567890", decimal("12345678901234567890")},
        // Numbers with a fraction or more digits than 64 bits hold keep every digit.
        {"DECIMAL", "12345678901234567890.1234567891", decimal("12345678901234567890.1234567891")},
        {"DECIMAL", "-99999999999999999999.99", decimal("-99999999999999999999.99")},
        {"DECIMAL", "123456789012345678901234567890", decimal("123456789012345678901234567890")},
        {"DECIMAL", "0.30000000000000000001", decimal("0.30000000000000000001")},
        {"DATE", "1",
         [](SqlData& d)
         {
             const auto* date = static_cast<Varav::Support::ZOVDate*>(d.GetBuffer());
             EXPECT_EQ(1970, date->year);
             EXPECT_EQ(2, date->day);
         }},
        {"TIMESTAMP", "86400123",
         [](SqlData& d)
         {
             const auto* ts = static_cast<Varav::Support::ZOVTimestamp*>(d.GetBuffer());
             EXPECT_EQ(2, ts->day);
             EXPECT_EQ(123000000u, ts->fraction);
         }},
        {"VARBINARY", "\"AAECAw\"", bytes({0, 1, 2, 3})},
        {"VARBINARY", "\"AA==\"", bytes({0})},
        {"BINARY", "\"AAE=\"", bytes({0, 1})},
        {"VARBINARY", "\"\"", bytes({})},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell);
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        POAvaticaJSONResultSet result(ResultSetAnswer(std::string("[") + c.cell + "]"), *context, m_client,
                                      m_settings, m_log);
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        // RetrieveData returns whether data of the cell remains. With no maximum nothing can
        // remain, so false here says that the whole value was delivered.
        EXPECT_FALSE(result.RetrieveData(0, data.Get(), 0, -1));
        EXPECT_FALSE(data->IsNull());
        c.check(*data);
    }
}

TEST_F(POAvaticaJSONResultSetTest, DecimalNumbersKeepTheirDigitsInEveryFrame)
{
    // The first frame comes with the answer, the next ones by fetch, on the reader's thread or
    // on the fetch thread; each keeps the text of its own numbers.
    for (bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(doubleBuffer);
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        // The DOUBLE column beside the decimals shows that keeping the text of numbers for one
        // column does not disturb the reading of the other.
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"DECIMAL", "DOUBLE"});
        // Both passes take their answers from the shared client. Each pass uses up the two it
        // queues, because the second is marked done, so the next pass starts with an empty queue.
        // The frames hold one, two and one row.
        m_client.Then(FetchAnswer("[98765432109876543210.0123456789,0.5],[1e-25,2.5]", "\"done\":false,"));
        m_client.Then(FetchAnswer("[-11111111111111111111.5,1.5]"));
        POAvaticaJSONResultSet result(ResultSetAnswer("[12345678901234567890.25,0.25]", "\"done\":false,"),
                                      *context, m_client, m_settings, m_log);
        AutoPtr<SqlData> decimal = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        AutoPtr<SqlData> floating = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(1)->GetMetadata());
        // The two value objects are reused for each row, so their contents are copied into these
        // vectors before the next Move.
        std::vector<std::string> decimals;
        std::vector<double> doubles;
        while (result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            result.RetrieveData(0, decimal.Get(), 0, -1);
            decimals.push_back(
                static_cast<Varav::Support::ZOVExactNumericType*>(decimal->GetBuffer())->ToString(true));
            result.RetrieveData(1, floating.Get(), 0, -1);
            doubles.push_back(*static_cast<double*>(floating->GetBuffer()));
        }
        // 1e-25 is given back without an exponent, with the 1 in the 25th place after the point.
        // The other three values have more digits than a double holds, so they would come out
        // changed if a frame kept its numbers as doubles alone.
        const std::vector<std::string> expected = {"12345678901234567890.25",
                                                   "98765432109876543210.0123456789",
                                                   "0.0000000000000000000000001", "-11111111111111111111.5"};
        EXPECT_EQ(expected, decimals);
        EXPECT_EQ((std::vector<double>{0.25, 0.5, 2.5, 1.5}), doubles);
    }
}

TEST_F(POAvaticaJSONResultSetTest, DoublesAreTheNearestDoubleToTheServersDigits)
{
    // A recorded frame of a DOUBLE column holding I / 7 as the server wrote it (the shortest
    // digits that read back to its double): each cell reads back to the server's double,
    // never to a neighbour one unit in the last place away.
    struct Case
    {
        const char* digits;
        double expected;
    };
    // Besides the sevenths the table holds the ends of the range: the smallest normal double, the
    // largest finite one and the smallest above zero. The column type is DOUBLE, so the expected
    // values are computed as doubles from the same fractions.
    const Case kCases[] = {
        {"1.4285714285714286", 10.0 / 7},
        {"90.28571428571429", 632.0 / 7},
        {"90.42857142857143", 633.0 / 7},
        {"90.57142857142857", 634.0 / 7},
        {"90.71428571428571", 635.0 / 7},
        {"91.28571428571429", 639.0 / 7},
        {"2.2250738585072014E-308", 2.2250738585072014E-308},
        {"1.7976931348623157E308", 1.7976931348623157E308},
        {"4.9E-324", 4.9E-324},
    };
    std::string rows;
    for (const Case& c : kCases)
    {
        rows += std::string(rows.empty() ? "" : ",") + "[" + c.digits + "]";
    }
    for (bool fetched : {false, true})
    {
        SCOPED_TRACE(fetched ? "fetched frame" : "first frame");
        ScriptedJSONClient client;
        if (fetched)
        {
            client.Then(FetchAnswer(rows));
        }
        POAvaticaJSONExecutionContext context(m_settings, m_log, client);
        context.InitializeMetadata(PrepareAnswer({"DOUBLE"}));
        // The same rows are read along two paths. For the fetched pass the answer brings an empty
        // frame that is not the last, so the first Move has to fetch and the rows go through the
        // parsing of a fetch answer. Otherwise they are parsed with the first frame. Several later
        // tests use the same pair.
        POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,")
                                              : ResultSetAnswer(rows),
                                      context, client, m_settings, m_log);
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.digits);
            ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
            result.RetrieveData(0, data.Get(), 0, -1);
            // EXPECT_EQ compares doubles exactly. EXPECT_DOUBLE_EQ would accept a neighbour a few
            // units in the last place away, the very error this test looks for.
            EXPECT_EQ(c.expected, *static_cast<double*>(data->GetBuffer()));
        }
        EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    }
}

TEST_F(POAvaticaJSONResultSetTest, CellsItCannotReadGiveDiagnostics)
{
    struct Case
    {
        const char* type;
        const char* cell;
        const char* key;
        const char* state;
    };
    // An empty key means that the cell must fail but the kind of error is left open. Of the dates,
    // 3000000 days reach past the year 10000, and -62135769600001 milliseconds are one before the
    // first day of year 1 in the Julian calendar. Text that does not have the column's form gives
    // 22018, text in the right form for a day that does not exist 22007, and a value outside the
    // years held 22008.
    const Case kCases[] = {
        // Binary data that is not base64 must not be decoded into something else.
        {"VARBINARY", "\"AAECA\"", "POBinaryBase64Error", "22018"},
        {"VARBINARY", "\"AA*=\"", "POBinaryBase64Error", "22018"},
        {"INTEGER", "\"7\"", "POWrongStmtResultError", "HY000"},
        {"VARCHAR", "7", "POWrongStmtResultError", "HY000"},
        {"DOUBLE", "\"1.5\"", "POWrongStmtResultError", "HY000"},
        {"BIGINT", "1.5", "POCellValueOutOfRange", "22003"},
        {"SMALLINT", "70000", "POCellValueOutOfRange", "22003"},
        {"DOUBLE", "\"nan\"", "POWrongStmtResultError", "HY000"},
        {"DECIMAL", "\"NaN\"", "", ""},
        {"VARCHAR", "\"\xff\xfe\"", "POCellTextNotUTF8", "HY000"},
        {"BOOLEAN", "1", "POWrongStmtResultError", "HY000"},
        {"DECIMAL", "\"abc\"", "", ""},
        {"DATE", "3000000", "PODateTimeValueOutOfRange", "22008"},
        {"DATE", "-9223372036854775808", "PODateTimeValueOutOfRange", "22008"},
        {"TIMESTAMP", "9223372036854775807", "PODateTimeValueOutOfRange", "22008"},
        {"TIME", "-62135769600001", "PODateTimeValueOutOfRange", "22008"},
        {"TIMESTAMP", "\"bee\"", "PODateTimeTextUnreadable", "22018"},
        {"DATE", "\"13:45:30\"", "PODateTimeTextUnreadable", "22018"},
        {"DATE", "\"2024-02-30\"", "PODateTimeTextInvalid", "22007"},
        {"TIMESTAMP", "\"+10000-01-01T00:00:00Z\"", "PODateTimeValueOutOfRange", "22008"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell);
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        POAvaticaJSONResultSet result(ResultSetAnswer(std::string("[") + c.cell + "]"), *context, m_client,
                                      m_settings, m_log);
        // The Move must succeed although the cell is bad. With the frame check off, as here, a
        // cell is judged when it is read, so an unreadable one does not cost the reader the row.
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        bool threw = false;
        try
        {
            result.RetrieveData(0, data.Get(), 0, -1);
        }
        catch (const ErrorException& e)
        {
            threw = true;
            if (*c.key)
            {
                EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8());
                EXPECT_STREQ(c.state, Varav::Support::SQLState(e.GetStateKey()).c_str());
            }
        }
        catch (const std::exception&)
        {
            threw = true;
        }
        EXPECT_TRUE(threw);
    }
}

// A cell of a kind its column cannot hold fails with HY000 naming the column's SQL type and the
// cell's JSON kind (rapidjson's type number), whether it is read or an older server's frame is
// checked.
TEST_F(POAvaticaJSONResultSetTest, CellsOfAnotherKindThanTheirColumnNameIt)
{
    struct Case
    {
        const char* type;
        const char* cell;
        const char* sqlType; // the message's parameters
        const char* kind;
    };
    // Read as column type, cell, SQL type code and JSON kind. The kinds are rapidjson's: 1 false,
    // 2 true, 3 object, 4 array, 5 string, 6 number. So true in a VARCHAR column is reported as
    // "12" and "2", and 11 in a VARBINARY column as "-3" and "6".
    const Case kCases[] = {
        {"VARCHAR", "11", "12", "6"},          {"INTEGER", "\"bee\"", "4", "5"},
        {"VARCHAR", "1.5", "12", "6"},         {"VARCHAR", "true", "12", "2"},
        {"VARBINARY", "11", "-3", "6"},        {"BOOLEAN", "1", "-7", "6"},
        {"DATE", "1.5", "9", "6"},             {"TIMESTAMP", "false", "11", "1"},
        {"VARCHAR", "[1]", "12", "4"},         {"CHAR", "{}", "1", "3"},
    };
    for (const bool isOlder : {false, true})
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell + (isOlder ? ", an older server" : ""));
        m_settings.m_isCalcite13 = isOlder;
        // A good INTEGER column comes first, and the cell under test is the second. The error must
        // name the type of the second column, so a report that took the first column's type would
        // show.
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"INTEGER", c.type});
        const Thrown thrown = Catch(
            [&]()
            {
                // Building the result set and reading the cell share one Catch because they fail
                // at different points: an older server's frame is checked in the constructor,
                // otherwise the error comes from RetrieveData. The checks below expect the same
                // key, state and parameters either way.
                POAvaticaJSONResultSet result(ResultSetAnswer(std::string("[1,") + c.cell + "]"), *context,
                                              m_client, m_settings, m_log);
                ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
                AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                    result.GetSelectColumns()->GetColumn(1)->GetMetadata());
                result.RetrieveData(1, data.Get(), 0, -1);
            });
        EXPECT_EQ("POWrongStmtResultError", thrown.key);
        EXPECT_EQ(Varav::Support::DIAG_GENERAL_ERROR, thrown.state);
        EXPECT_EQ((std::vector<std::string>{c.sqlType, c.kind}), thrown.params);
    }
}

// An integer cell holds the number the server wrote, or fails: whatever its JSON form (an
// integer of either sign, past 64 bits, or with a fraction or an exponent), a number the
// column's type cannot hold is never cut to another, in older servers' checked frames too.
TEST_F(POAvaticaJSONResultSetTest, IntegersAreTheServersNumberOrRefused)
{
    struct Case
    {
        const char* type;
        const char* cell;
        const char* expected; // null: 22003
    };
    // Some numbers would look valid after a cut. 1099511627777 is 2^40 + 1, whose low 32 bits are
    // 1, and 1099511697776 is 2^40 + 70000, which would read as 70000. 9007199254740993.0 is 2^53
    // + 1, a whole number no double holds, so it must be read from its digits. 1e-400 would be 0
    // as a double, but it is not a whole number and is refused.
    const Case kCases[] = {
        {"INTEGER", "1099511697776", nullptr},
        {"INTEGER", "1099511627777", nullptr},
        {"INTEGER", "-2147483648", "-2147483648"},
        {"INTEGER", "2147483648", nullptr},
        {"TINYINT", "1099511697776", nullptr},
        {"TINYINT", "-128", "-128"},
        {"SMALLINT", "70000", nullptr},
        {"SMALLINT", "-32768", "-32768"},
        {"UNSIGNED_TINYINT", "255", "255"},
        {"UNSIGNED_TINYINT", "256", nullptr},
        {"UNSIGNED_SMALLINT", "-1", nullptr},
        {"UNSIGNED_INT", "4294967295", "4294967295"},
        {"UNSIGNED_INT", "4294967296", nullptr},
        {"BIGINT", "1099511627777", "1099511627777"},
        {"BIGINT", "9223372036854775808", nullptr},
        {"BIGINT", "18446744073709551615", nullptr},
        {"BIGINT", "18446744073709551616", nullptr},
        {"BIGINT", "-9223372036854775809", nullptr},
        {"BIGINT", "1.5", nullptr},
        {"BIGINT", "1e-400", nullptr},
        {"BIGINT", "2.0", "2"},
        {"BIGINT", "-0.0", "0"},
        {"BIGINT", "1E3", "1000"},
        {"BIGINT", "9007199254740993.0", "9007199254740993"},
        {"UNSIGNED_LONG", "18446744073709551615", "18446744073709551615"},
        {"UNSIGNED_LONG", "18446744073709551616", nullptr},
        {"UNSIGNED_LONG", "-1", nullptr},
    };
    for (const Case& c : kCases)
    for (const bool fetched : {false, true})
    for (const bool older : {false, true})
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell + (fetched ? ", fetched" : ", first frame") +
                     (older ? ", checked frame" : ""));
        m_settings.m_isCalcite13 = older;
        const std::string rows = std::string("[") + c.cell + "]";
        ScriptedJSONClient client;
        if (fetched)
        {
            client.Then(FetchAnswer(rows));
        }
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,")
                                              : ResultSetAnswer(rows),
                                      *context, client, m_settings, m_log);
        // The Move succeeds for the refused numbers too, in checked frames as well: the check
        // looks at the kind of a cell, and the range is judged by the read below.
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        const Thrown thrown = Catch([&]() { result.RetrieveData(0, data.Get(), 0, -1); });
        if (nullptr == c.expected)
        {
            EXPECT_EQ("POCellValueOutOfRange", thrown.key);
            EXPECT_STREQ("22003", Varav::Support::SQLState(thrown.state).c_str());
        }
        else
        {
            EXPECT_EQ("", thrown.key);
            // The value is compared as text, so one table serves the integer types of all sizes,
            // signed and unsigned.
            EXPECT_EQ(c.expected, VaravTest::IntegerCellText(*data));
        }
    }
}

// A date, time or timestamp column reads the server's count as its calendar counts it (the
// Julian calendar before 1582-10-15) and the text of a value it does not count as written, the
// offset not applied, the proleptic Gregorian day of the text before the reform in the Julian
// calendar too; in the first frame and a fetched one, and in an older server's checked
// frames.
TEST_F(POAvaticaJSONResultSetTest, DatesAndTimesOfCountsAndText)
{
    struct Case
    {
        const char* type;
        const char* cell;
        const char* expected;
    };
    // Day -141428 is the last one before the reform, 1582-10-04, as 1582-10-15 is day -141427. In
    // the year 1000 the calendars are five days apart, so the text 1000-01-06 and the count
    // -354280 name the same day, 1000-01-01. The count -30609748800000 is that day times 86400000
    // plus 43200000 milliseconds, which is noon. The offsets +02:00 and -05:00 leave the hours as
    // written.
    const Case kCases[] = {
        {"DATE", "-354280", "1000-01-01"},
        {"DATE", "-141428", "1582-10-04"},
        {"DATE", "\"1000-01-06\"", "1000-01-01"},
        {"TIMESTAMP", "-30609748800000", "1000-01-01 12:00:00"},
        {"TIMESTAMP", "\"2024-02-29T13:45:30.25+02:00\"", "2024-02-29 13:45:30.250000000"},
        {"TIMESTAMP", "\"2024-02-29 13:45:30\"", "2024-02-29 13:45:30"},
        {"TIME", "\"13:45:30-05:00\"", "13:45:30"},
    };
    for (const Case& c : kCases)
    for (const bool fetched : {false, true})
    for (const bool older : {false, true})
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell + (fetched ? ", fetched" : ", first frame") +
                     (older ? ", checked frame" : ""));
        m_settings.m_isCalcite13 = older;
        const std::string rows = std::string("[") + c.cell + "]";
        ScriptedJSONClient client;
        if (fetched)
        {
            client.Then(FetchAnswer(rows));
        }
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,")
                                              : ResultSetAnswer(rows),
                                      *context, client, m_settings, m_log);
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        const Thrown thrown = Catch([&]() { result.RetrieveData(0, data.Get(), 0, -1); });
        ASSERT_EQ("", thrown.key);
        const int16_t sqlType = data->GetMetadata()->GetSqlType();
        // The type code decides how the buffer is read, and a wrong cast would read another
        // structure. The older and the newer ODBC codes for dates and times are both accepted.
        // ToString(9) writes nine digits of the fraction, as in 30.250000000, and none when the
        // fraction is zero, as in 13:45:30.
        const std::string read =
            ((SQL_DATE == sqlType) || (SQL_TYPE_DATE == sqlType))
                ? static_cast<Varav::Support::ZOVDate*>(data->GetBuffer())->ToString()
                : ((SQL_TIME == sqlType) || (SQL_TYPE_TIME == sqlType))
                      ? static_cast<Varav::Support::ZOVTime*>(data->GetBuffer())->ToString(9)
                      : static_cast<Varav::Support::ZOVTimestamp*>(data->GetBuffer())->ToString(9);
        EXPECT_EQ(c.expected, read);
    }
}

// Every number that JSON allows is the value it names, whatever its form (an exponent or a
// mantissa past the range of doubles on the way back to it, a negative zero); a value the
// column's type cannot hold fails the cell with 22003, never reads as another value, in the
// frames of older servers, which are checked before they are read, too.
TEST_F(POAvaticaJSONResultSetTest, NumbersThatJsonAllowsAreTheirValueOrRefused)
{
    struct Case
    {
        const char* type;
        std::string cell;
        std::string expected; // "!": 22003; doubles as %.17g, decimals as a decimal number
    };
    // 1 followed by 310 zeros is past the largest double, though with e-300 the number is just
    // 10^10. Reading the mantissa first and applying the exponent afterwards would overflow on the
    // way.
    const std::string tenBillion = "1" + std::string(310, '0') + "e-300";
    // Closer to the limit: the mantissa is 1.8e308, just above the largest double of about
    // 1.797e308, and the value is 18 times 10^7, or 180000000.
    const std::string eighteenE7 = "18" + std::string(307, '0') + "e-300";
    // The value 1 with a hundred zeros after the point. The zeros carry no value, so it must fit a
    // DECIMAL and a BIGINT, while a 1 with 80 threes after the point is refused for a DECIMAL.
    const std::string one = "1." + std::string(100, '0');
    // Doubles treat the two ends differently: 1e-400 rounds to 0, while 1e309 is refused. The
    // smallest power of ten read for decimals here is 1e-8191, and 1e-8192 is refused, whether
    // sent as a number or not. The same ten billion is refused for INTEGER and held by BIGINT.
    // 1.8446744073709551615e19 is 2^64 - 1 and has to arrive exactly.
    const Case kCases[] = {
        {"DOUBLE", "0e+400", "0"},
        {"DOUBLE", "0e309", "0"},
        {"DOUBLE", "0.0e310", "0"},
        {"DOUBLE", "-0", "-0"},
        {"FLOAT", "-0", "-0"},
        {"DOUBLE", "0", "0"},
        {"DOUBLE", "-0.0", "-0"},
        {"DOUBLE", "-0e0", "-0"},
        {"DOUBLE", tenBillion, "10000000000"},
        {"DOUBLE", eighteenE7, "180000000"},
        {"DOUBLE", "1e-400", "0"},
        {"DOUBLE", "1e309", "!"},
        {"FLOAT", "-1e400", "!"},
        {"DECIMAL", "0E+400", "0"},
        {"DECIMAL", "0e40000", "0"},
        {"DECIMAL", "1E-2046", "1E-2046"},
        {"DECIMAL", "1E-2047", "1E-2047"},
        {"DECIMAL", "1e-5000", "1e-5000"},
        {"DECIMAL", "\"1e-5000\"", "1e-5000"},
        {"DECIMAL", "1e-8191", "1e-8191"},
        {"DECIMAL", "1e+400", "1e+400"},
        {"DECIMAL", tenBillion, "10000000000"},
        {"DECIMAL", one, "1"},
        {"DECIMAL", "-0", "0"},
        {"DECIMAL", "1e-8192", "!"},
        {"DECIMAL", "1e9000", "!"},
        {"DECIMAL", "\"1e9000\"", "!"},
        {"DECIMAL", "1e40000", "!"},
        {"DECIMAL", "1." + std::string(80, '3'), "!"},
        {"INTEGER", "0e400", "0"},
        {"INTEGER", "-0e-400", "0"},
        {"INTEGER", tenBillion, "!"},
        {"INTEGER", "1e400", "!"},
        {"INTEGER", "1.5", "!"},
        {"TINYINT", "1.0e2", "100"},
        {"BIGINT", tenBillion, "10000000000"},
        {"BIGINT", eighteenE7, "180000000"},
        {"BIGINT", "-0", "0"},
        {"BIGINT", one, "1"},
        {"SMALLINT", "1e400", "!"},
        {"UNSIGNED_LONG", "1.8446744073709551615e19", "18446744073709551615"},
    };
    for (const Case& c : kCases)
    for (const bool fetched : {false, true})
    for (const bool older : {false, true})
    {
        // The cell is cut to 40 characters because some of them have more than 300 and would drown
        // the message of a failure.
        SCOPED_TRACE(std::string(c.type) + " " + c.cell.substr(0, 40) + (fetched ? ", fetched" : ", first frame") +
                     (older ? ", checked frame" : ""));
        if (older && ('"' == c.cell[0]))
        {
            // An older server writes a decimal as a number: its frame check refuses text.
            continue;
        }
        m_settings.m_isCalcite13 = older;
        const std::string rows = "[" + c.cell + "]";
        ScriptedJSONClient client;
        if (fetched)
        {
            client.Then(FetchAnswer(rows));
        }
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,") : ResultSetAnswer(rows),
                                      *context, client, m_settings, m_log);
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        const Thrown thrown = Catch([&]() { result.RetrieveData(0, data.Get(), 0, -1); });
        if ("!" == c.expected)
        {
            EXPECT_EQ("POCellValueOutOfRange", thrown.key);
            EXPECT_STREQ("22003", Varav::Support::SQLState(thrown.state).c_str());
            continue;
        }
        ASSERT_EQ("", thrown.key);
        const int16_t sqlType = data->GetMetadata()->GetSqlType();
        if ((SQL_DOUBLE == sqlType) || (SQL_FLOAT == sqlType))
        {
            char text[40];
            // The text tells -0 from 0, which compare equal as doubles, and 17 significant digits
            // are enough to tell any two doubles apart. The longest such text has 24 characters,
            // so the buffer of 40 is large enough.
            snprintf(text, sizeof(text), "%.17g", *static_cast<double*>(data->GetBuffer()));
            EXPECT_EQ(c.expected, text);
        }
        else if (SQL_DECIMAL == sqlType)
        {
            const Varav::Support::ZOVExactNumericType& read =
                *static_cast<Varav::Support::ZOVExactNumericType*>(data->GetBuffer());
            // Decimals are compared by value first, because the same number can be written in
            // several ways and the driver need not repeat the exponent form of the table. The text
            // is checked below for the cases without an exponent.
            EXPECT_TRUE(Varav::Support::ZOVExactNumericType(c.expected, true) == read) << read.ToString(true);
            // A value written without an exponent is also the text the driver gives.
            if (std::string::npos == c.expected.find_first_of("eE"))
            {
                EXPECT_EQ(c.expected, read.ToString(true));
            }
        }
        else
        {
            EXPECT_EQ(c.expected, VaravTest::IntegerCellText(*data));
        }
    }
}

// JSON has no number for NaN and the infinities: the server writes them as these words, which
// the double columns read as the values they name, older servers' frames included.
TEST_F(POAvaticaJSONResultSetTest, DoublesNamedByWords)
{
    const double INFINITE = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* type;
        const char* cell;
        double expected;
    };
    const Case kCases[] = {
        {"DOUBLE", "\"NaN\"", std::numeric_limits<double>::quiet_NaN()},
        {"DOUBLE", "\"Infinity\"", INFINITE},
        {"DOUBLE", "\"-Infinity\"", -INFINITE},
        {"FLOAT", "\"NaN\"", std::numeric_limits<double>::quiet_NaN()},
        {"FLOAT", "\"-Infinity\"", -INFINITE},
        {"UNSIGNED_DOUBLE", "\"Infinity\"", INFINITE},
    };
    for (const Case& c : kCases)
    for (const bool older : {false, true})
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell + (older ? ", checked frame" : ""));
        m_settings.m_isCalcite13 = older;
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        // An ordinary number follows the word in a second row. It shows that a word accepted in a
        // double column, also by the frame check, does not change how the next cells are read.
        POAvaticaJSONResultSet result(ResultSetAnswer(std::string("[") + c.cell + "],[1.5]"), *context,
                                      m_client, m_settings, m_log);
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        EXPECT_FALSE(result.RetrieveData(0, data.Get(), 0, -1));
        const double value = *static_cast<double*>(data->GetBuffer());
        // NaN is not equal to itself, so EXPECT_EQ would fail on the right value.
        if (std::isnan(c.expected))
        {
            EXPECT_TRUE(std::isnan(value));
        }
        else
        {
            EXPECT_EQ(c.expected, value);
        }
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        result.RetrieveData(0, data.Get(), 0, -1);
        EXPECT_EQ(1.5, *static_cast<double*>(data->GetBuffer()));
    }
    // Any other text is no double, in a checked frame as when read.
    m_settings.m_isCalcite13 = true;
    // Near misses of the accepted words: another case, a short form, a trailing blank, a number in
    // quotes, and the word with a NUL behind it. The last would pass in a comparison that stops at
    // the first NUL, so the length has to count.
    for (const char* cell : {"\"nan\"", "\"Inf\"", "\"NaN \"", "\"1.5\"", "\"NaN\\u0000\""})
    {
        SCOPED_TRACE(cell);
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"DOUBLE"});
        EXPECT_EQ("POWrongStmtResultError",
                  Catch([&]() {
                      // Building the result set is enough to see the error, since the frame check
                      // is on and the first frame is checked in the constructor.
                      POAvaticaJSONResultSet result(ResultSetAnswer(std::string("[") + cell + "]"), *context,
                                                    m_client, m_settings, m_log);
                  }).key);
    }
}

// A text cell keeps every character the server sent, an escaped NUL among them, and text that
// is not UTF-8 fails the cell, as it fails the protobuf client's row.
TEST_F(POAvaticaJSONResultSetTest, TextCellsKeepEveryCharacterAndMustBeUTF8)
{
    struct Case
    {
        const char* type;
        const char* cell;
        std::string expected; // the value's text in UTF-8; "!": refused
    };
    // Expected texts with a NUL are built with an explicit length, as the literal alone would end
    // there: three characters of three bytes, the NUL and the x make 11. In the CHAR cell the NUL
    // counts as a character, so three blanks fill it up to 5. The refused cells hold bytes that
    // start no character, an overlong form, surrogates, a code point past U+10FFFF and a character
    // that is cut short.
    const Case kCases[] = {
        {"VARCHAR", "\"A\\u0000B\"", std::string("A\0B", 3)},
        {"VARCHAR", "\"\\u65e5\\u672c\\u8a9e\\u0000x\"",
         std::string("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\0x", 11)},
        {"VARCHAR", "\"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\\u0000x\"",
         std::string("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\0x", 11)},
        {"VARCHAR", "\"\\u0000\"", std::string("\0", 1)},
        {"CHAR", "\"A\\u0000\"", std::string("A\0   ", 5)},
        {"WVARCHAR", "\"A\\u0000B\"", std::string("A\0B", 3)},
        {"VARCHAR", "\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
        {"VARCHAR", "\"\xff\xfe\"", "!"},
        {"VARCHAR", "\"\xc0\xaf\"", "!"},
        {"VARCHAR", "\"a\xed\xa0\x80\"", "!"},
        {"VARCHAR", "\"\xf4\x90\x80\x80\"", "!"},
        {"VARCHAR", "\"\\udc00\"", "!"},
        {"CHAR", "\"\xe6\x97\"", "!"},
    };
    for (const Case& c : kCases)
    for (const bool older : {false, true})
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell + (older ? ", checked frame" : ""));
        m_settings.m_isCalcite13 = older;
        // The setting decides how text columns are described, so it has to be right before the
        // context reads the prepare answer. It is on for the WVARCHAR case alone, and the check
        // further down requires the metadata to agree with it.
        m_settings.m_useUnicodeSqlCharacterTypes = (std::string("WVARCHAR") == c.type);
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({c.type});
        // Two levels of Catch tell two failures apart: the outer one sees an answer that did not
        // parse, the inner one a cell that was refused when read. The return inside leaves just
        // this lambda, and the outer key then stays empty.
        const Thrown parsed = Catch([&]() {
            POAvaticaJSONResultSet result(ResultSetAnswer(std::string("[") + c.cell + "]"), *context,
                                          m_client, m_settings, m_log);
            ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
            AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                result.GetSelectColumns()->GetColumn(0)->GetMetadata());
            const Thrown thrown = Catch([&]() { result.RetrieveData(0, data.Get(), 0, -1); });
            if ("!" == c.expected)
            {
                EXPECT_EQ("POCellTextNotUTF8", thrown.key);
                EXPECT_EQ(std::vector<std::string>{"1"}, thrown.params);
                EXPECT_STREQ("HY000", Varav::Support::SQLState(thrown.state).c_str());
                return;
            }
            EXPECT_EQ("", thrown.key);
            EXPECT_EQ(m_settings.m_useUnicodeSqlCharacterTypes, data->GetMetadata()->IsWideCharacterType());
            // Wide values are turned back into UTF-8, so narrow and wide columns share the table's
            // expected text. The narrow value is built from pointer and length, because a NUL
            // inside it would end a C string.
            const std::string actual =
                data->GetMetadata()->IsWideCharacterType()
                    ? Varav::Support::varav_wstring(*data).GetAsUTF8()
                    : std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength());
            EXPECT_EQ(c.expected, actual);
        });
        // A lone surrogate escaped may be refused by the parser itself.
        if (!parsed.key.empty())
        {
            EXPECT_EQ("!", c.expected);
            EXPECT_EQ("RapidJSONParseError", parsed.key);
        }
    }
    // Read in pieces, a NUL is a character like any other.
    m_settings.m_useUnicodeSqlCharacterTypes = false;
    std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"VARCHAR"});
    POAvaticaJSONResultSet result(ResultSetAnswer("[\"ab\\u0000cd\"]"), *context, m_client, m_settings,
                                  m_log);
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> text = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    // The cell has five bytes. The first piece takes three of them, the NUL as the last, and
    // returns true as two remain. The second starts at offset 3, brings "cd" and returns false
    // although it was allowed three.
    EXPECT_TRUE(result.RetrieveData(0, text.Get(), 0, 3));
    EXPECT_EQ(std::string("ab\0", 3),
              std::string(static_cast<const char*>(text->GetBuffer()), text->GetLength()));
    EXPECT_FALSE(result.RetrieveData(0, text.Get(), 3, 3));
    EXPECT_EQ("cd", std::string(static_cast<const char*>(text->GetBuffer()), text->GetLength()));
}

TEST_F(POAvaticaJSONResultSetTest, ACharColumnOfAnAbsurdSizeIsNotPadded)
{
    // The size is the largest a signed 32-bit integer holds. Padding "ab" to it would take about
    // two gigabytes for one cell, so here the value is delivered as it was sent.
    std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"CHAR"}, 2147483647);
    POAvaticaJSONResultSet result(ResultSetAnswer("[\"ab\"]"), *context, m_client, m_settings, m_log);
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    result.RetrieveData(0, data.Get(), 0, -1);
    EXPECT_EQ("ab", std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength()));
}

TEST_F(POAvaticaJSONResultSetTest, NullsShortRowsAndPiecewiseText)
{
    std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"VARCHAR", "INTEGER"}, 10);
    // The second row has one cell for two columns. With the frame check off this is no error: the
    // cell that is missing reads as null.
    POAvaticaJSONResultSet result(ResultSetAnswer("[\"abcdef\",null],[\"x\"]"), *context, m_client,
                                  m_settings, m_log);
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> text = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    AutoPtr<SqlData> number = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(1)->GetMetadata());
    // Six characters in pieces of four: the first call returns true with "abcd", the second starts
    // at offset 4, returns false and brings the remaining "ef".
    EXPECT_TRUE(result.RetrieveData(0, text.Get(), 0, 4));
    EXPECT_EQ("abcd", std::string(static_cast<const char*>(text->GetBuffer()), text->GetLength()));
    EXPECT_FALSE(result.RetrieveData(0, text.Get(), 4, 4));
    EXPECT_EQ("ef", std::string(static_cast<const char*>(text->GetBuffer()), text->GetLength()));
    EXPECT_FALSE(result.RetrieveData(1, number.Get(), 0, -1));
    EXPECT_TRUE(number->IsNull());
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    // The value object still says null from the first row. Clearing it makes the check below prove
    // that reading the short row sets the null itself.
    number->SetNull(false);
    EXPECT_FALSE(result.RetrieveData(1, number.Get(), 0, -1));
    EXPECT_TRUE(number->IsNull());
    // Columns are counted from 0 in this call, so 2 is the first index past the two columns.
    EXPECT_EQ("InvalidColumnNum", Catch([&]() { result.RetrieveData(2, number.Get(), 0, -1); }).key);
}

// SQLGetData reads a binary value in parts by asking for the bytes after those it has: parts
// of every size up to two groups of base64, from texts with two, one and no padding characters,
// and the query of what remains (no maximum) from every offset.
TEST_F(POAvaticaJSONResultSetTest, BinaryCellsAreReadInPartsFromTheOffset)
{
    // Byte number i of each value is i itself, so a byte that is missing, doubled or out of place
    // shows at once. Ten bytes leave one over after three groups of three and need two padding
    // characters, eleven need one and twelve none. The last text is the ten bytes again, with its
    // padding left out.
    const std::pair<const char*, size_t> kValues[] = {
        {"AAECAwQFBgcICQ==", 10}, {"AAECAwQFBgcICQo=", 11}, {"AAECAwQFBgcICQoL", 12}, {"AAECAwQFBgcICQ", 10}};
    for (const auto& v : kValues)
    {
        std::string expected;
        for (size_t i = 0; i < v.second; ++i)
        {
            expected += static_cast<char>(i);
        }
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"VARBINARY"}, 16);
        const std::string row = std::string("[\"") + v.first + "\"]";
        POAvaticaJSONResultSet result(ResultSetAnswer(row), *context, m_client, m_settings, m_log);
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        // Base64 packs three bytes in four characters, so parts whose size is no multiple of three
        // start inside a group. With parts of 4 the second call starts at offset 4, the second
        // byte of the second group, and the byte before it has to be skipped after decoding.
        for (int32_t part = 1; part <= 6; ++part)
        {
            SCOPED_TRACE(std::string(v.first) + " in parts of " + std::to_string(part));
            std::string joined;
            bool more = true;
            // The bound on the joined size ends the loop if a read kept claiming that more
            // remains. The comparison after the loop then reports the wrong bytes.
            while (more && (joined.size() <= expected.size()))
            {
                const int32_t offset = static_cast<int32_t>(joined.size());
                more = result.RetrieveData(0, data.Get(), offset, part);
                joined.append(static_cast<const char*>(data->GetBuffer()), data->GetLength());
                // The returned flag must be exact on each call. For twelve bytes in parts of 4 the
                // third call, at offset 8, already returns false, so a reader does not need a
                // further call that brings nothing.
                EXPECT_EQ(more, joined.size() < expected.size()) << "at " << offset;
            }
            EXPECT_EQ(expected, joined);
        }
        // The offsets run up to one past the end. At the end and beyond it the read brings an
        // empty value and returns false, without an error. The expected side is clamped with
        // std::min because substr throws for a position past the string's size.
        for (size_t offset = 0; offset <= expected.size() + 1; ++offset)
        {
            SCOPED_TRACE(std::string(v.first) + " the rest from " + std::to_string(offset));
            EXPECT_FALSE(result.RetrieveData(0, data.Get(), static_cast<int32_t>(offset), -1));
            EXPECT_EQ(expected.substr(std::min(offset, expected.size())),
                      std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength()));
        }
    }
}

TEST_F(POAvaticaJSONResultSetTest, OlderServersFramesAreCheckedAgainstTheColumns)
{
    struct Case
    {
        std::vector<std::string> types;
        std::string rows;
        const char* key;
        std::vector<std::string> params;
    };
    // A column is checked at its first cell that is not null, and then it is settled. In
    // "[1,"a"],["x",7]" both columns are settled by the first row, so the second passes. In
    // "[null,"a"],["x",7]" the INTEGER column is still open when "x" arrives and fails with "4"
    // and "5". The number of cells in a row must match the number of columns.
    const Case kCases[] = {
        {{"INTEGER", "VARCHAR", "BIGINT", "DOUBLE"},
         "[1,\"a\",3]",
         "POAvaticaWrongNumberOfResultColumnsError",
         {}},
        // A number of any form passes: the read fails a cell its column cannot hold with 22003.
        {{"INTEGER", "BIGINT", "DATE"}, "[3000000000,0e400,18446744073709551615]", "", {}},
        {{"DECIMAL"}, "[\"1.5\"]", "POWrongStmtResultError", {"3", "5"}},
        {{"INTEGER", "VARCHAR"}, "[null,\"a\"],[null,7]", "", {}},
        {{"INTEGER", "VARCHAR"}, "[1,\"a\"],[\"x\",7]", "", {}},
        {{"INTEGER", "VARCHAR"}, "[null,\"a\"],[\"x\",7]", "POWrongStmtResultError", {"4", "5"}},
        {{"BOOLEAN", "TIMESTAMP", "DECIMAL"}, "[true,5,1.5]", "", {}},
    };
    m_settings.m_isCalcite13 = true;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.rows);
        std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared(c.types);
        const Thrown thrown = Catch(
            [&]() {
                // No row is read: the first frame is checked while the result set is built, so the
                // failure has to come from the constructor.
                POAvaticaJSONResultSet result(ResultSetAnswer(c.rows), *context, m_client, m_settings, m_log);
            });
        EXPECT_EQ(c.key, thrown.key);
        EXPECT_EQ(c.params, thrown.params);
    }
    // Columns still pending after a frame of nulls are checked in the next one.
    std::unique_ptr<POAvaticaJSONExecutionContext> context = Prepared({"INTEGER"});
    // The first frame holds one null, which leaves the column open. The text in the fetched frame
    // must therefore fail in the Move that brings the frame, before a cell of it can be read.
    m_client.Then(FetchAnswer("[\"late\"]"));
    m_settings.m_enableDoubleBuffer = false;
    POAvaticaJSONResultSet result(ResultSetAnswer("[null]", "\"done\":false,"), *context, m_client,
                                  m_settings, m_log);
    EXPECT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ("POWrongStmtResultError", Catch([&]() { result.Move(Varav::DSI::DSI_DIR_NEXT, 0); }).key);
    // The frame's rows are not the result's end: the next move fails the same way.
    EXPECT_EQ("POWrongStmtResultError", Catch([&]() { result.Move(Varav::DSI::DSI_DIR_NEXT, 0); }).key);
}

// A CHAR column's size counts UTF-16 code units, as the server counts it and pads its values:
// a value the server padded reads as it was sent, a shorter one is padded with blanks to the
// size in code units (in characters for text of the basic plane), a longer one is kept whole;
// narrow and wide, whole and in pieces, from the first frame and from a fetched one, the
// characters written as they are or escaped.
TEST_F(POAvaticaJSONResultSetTest, CharCellsArePaddedToTheirSizeInUtf16CodeUnits)
{
    const std::string FACE = "\xF0\x9F\x98\x80"; // U+1F600: two UTF-16 code units
    const std::string ESCAPED_FACE = "\\uD83D\\uDE00";
    struct Case
    {
        const char* what;
        int size;
        std::string sent; // the JSON string's content
        std::string expected;
    };
    // The face is one character, four bytes in UTF-8 and two code units, so the three ways of
    // counting give different padding. As CHAR(3) it gets one blank, and "a" with the face as
    // CHAR(6) makes three units and gets three. The text of the basic plane has two units in five
    // bytes, so a size of 5 adds three blanks. The last case has five units for a size of 4 and is
    // not cut.
    const Case kCases[] = {
        {"a literal the server typed CHAR(4)", 4, "a" + FACE + "b", "a" + FACE + "b"},
        {"escaped, as CHAR(4)", 4, "a" + ESCAPED_FACE + "b", "a" + FACE + "b"},
        {"one character beyond the plane as CHAR(2)", 2, FACE, FACE},
        {"padded by the server to CHAR(3)", 3, FACE + " ", FACE + " "},
        {"two characters beyond the plane as CHAR(4)", 4, FACE + ESCAPED_FACE, FACE + FACE},
        {"sent unpadded as CHAR(3)", 3, FACE, FACE + " "},
        {"sent unpadded as CHAR(6)", 6, "a" + FACE, "a" + FACE + "   "},
        {"text of the basic plane", 5, "\xC3\xA9\\u65E5", "\xC3\xA9\xE6\x97\xA5   "},
        {"shorter than the column", 4, "a", "a   "},
        {"empty", 3, "", "   "},
        {"as long as the column", 4, "abcd", "abcd"},
        {"longer than the column in code units", 4, "ab" + FACE + "c", "ab" + FACE + "c"},
    };
    m_settings.m_enableDoubleBuffer = false;
    for (const bool isWide : {false, true})
    {
        m_settings.m_useUnicodeSqlCharacterTypes = isWide;
        for (const Case& c : kCases)
            for (const bool fetched : {false, true})
                for (const int32_t maxSize : {-1, 1, 3, 4})
                {
                    SCOPED_TRACE(std::string(c.what) + (isWide ? ", wide" : ", narrow") +
                                 (fetched ? ", fetched" : ", first frame") + ", pieces of " +
                                 std::to_string(maxSize));
                    ScriptedJSONClient client;
                    const std::string rows = "[\"" + c.sent + "\"]";
                    if (fetched)
                    {
                        client.Then(FetchAnswer(rows));
                    }
                    POAvaticaJSONExecutionContext context(m_settings, m_log, client);
                    context.InitializeMetadata(PrepareAnswer({"CHAR"}, c.size));
                    POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,")
                                                          : ResultSetAnswer(rows),
                                                  context, client, m_settings, m_log);
                    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
                    Varav::Support::SqlTypeMetadata* type =
                        result.GetSelectColumns()->GetColumn(0)->GetMetadata();
                    EXPECT_EQ(isWide ? SQL_WCHAR : SQL_CHAR, type->GetSqlType());
                    AutoPtr<SqlData> data =
                        Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type);
                    // A wide piece holds whole code units: one byte would never move on.
                    const int32_t piece = (isWide && (1 == maxSize)) ? 2 : maxSize;
                    std::string joined;
                    bool more = true;
                    // The limit of 64 calls keeps a read that makes no progress from looping
                    // without end, and the check after the loop then reports it. The values of
                    // this table need far fewer calls, even in the smallest pieces.
                    for (int call = 0; more && (call < 64); ++call)
                    {
                        // The offset is in bytes of the delivered form, for wide text too, so the
                        // size of what has been joined so far is the next offset.
                        more = result.RetrieveData(0, data.Get(), static_cast<int32_t>(joined.size()), piece);
                        joined.append(static_cast<const char*>(data->GetBuffer()), data->GetLength());
                    }
                    EXPECT_FALSE(more) << "still cut";
                    // The pieces are joined as raw bytes and turned into text only now, as one
                    // piece may end inside a character: a narrow piece of one byte holds a quarter
                    // of the face.
                    EXPECT_EQ(c.expected, isWide ? Varav::Support::varav_wstring(
                                                       reinterpret_cast<const unsigned char*>(joined.data()),
                                                       static_cast<int>(joined.size()), type->GetEncoding())
                                                       .GetAsUTF8()
                                                 : joined);
                }
    }
    m_settings.m_useUnicodeSqlCharacterTypes = false;
}

// A server's short text in a wide CHAR column reads as thousands of blanks, but a row holds
// one padded value at most, however many of its cells were read: the values of its columns
// (one kept for each, as the ODBC layer keeps them) point at the piece the result set pads as
// each is read. Narrow and wide, whole and in pieces, from the first frame and a fetched one.
TEST_F(POAvaticaJSONResultSetTest, ARowHoldsOnePaddedValueHoweverManyCharCellsAreRead)
{
    // One padded value has at least 65535 bytes. Kept for each of the 24 cells, that would be
    // 1572840 bytes, far above the 131070 allowed at the end, so the limit clearly tells the two
    // ways apart.
    const int SIZE = 65535;
    const uint16_t COLUMNS = 24;
    const std::string expected = "a" + std::string(SIZE - 1, ' ');
    std::string rows = "[";
    for (uint16_t column = 0; column < COLUMNS; ++column)
    {
        rows += (0 == column) ? "\"a\"" : ",\"a\"";
    }
    rows += "]";
    m_settings.m_enableDoubleBuffer = false;
    for (const bool isWide : {false, true})
        for (const bool fetched : {false, true})
            for (const int32_t maxSize : {-1, 8000})
            {
                SCOPED_TRACE(std::string(isWide ? "wide" : "narrow") +
                             (fetched ? ", fetched" : ", first frame") + ", pieces of " +
                             std::to_string(maxSize));
                m_settings.m_useUnicodeSqlCharacterTypes = isWide;
                ScriptedJSONClient client;
                if (fetched)
                {
                    client.Then(FetchAnswer(rows));
                }
                POAvaticaJSONExecutionContext context(m_settings, m_log, client);
                context.InitializeMetadata(PrepareAnswer(std::vector<std::string>(COLUMNS, "CHAR"), SIZE));
                POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,")
                                                      : ResultSetAnswer(rows),
                                              context, client, m_settings, m_log);
                ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
                // The value objects of all columns stay alive until the sum is taken. Reading
                // through one reused object would hide copies that each value keeps for itself.
                std::vector<AutoPtr<SqlData>> values;
                size_t held = 0;
                for (uint16_t column = 0; column < COLUMNS; ++column)
                {
                    Varav::Support::SqlTypeMetadata* type =
                        result.GetSelectColumns()->GetColumn(column)->GetMetadata();
                    values.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type));
                    std::string joined;
                    bool more = true;
                    for (int call = 0; more && (call < 64); ++call)
                    {
                        // In pieces of 8000 bytes a narrow value takes 9 calls and a wide one,
                        // with two bytes for each code unit, 17. Both stay well below the limit of
                        // 64 calls.
                        more = result.RetrieveData(column, values.back().Get(),
                                                   static_cast<int32_t>(joined.size()), maxSize);
                        joined.append(static_cast<const char*>(values.back()->GetBuffer()),
                                      values.back()->GetLength());
                    }
                    EXPECT_FALSE(more) << "still cut";
                    EXPECT_EQ(expected, isWide ? Varav::Support::varav_wstring(
                                                     reinterpret_cast<const unsigned char*>(joined.data()),
                                                     static_cast<int>(joined.size()), type->GetEncoding())
                                                     .GetAsUTF8()
                                               : joined);
                    // The largest amount seen after any column counts, not the one after the last,
                    // so text that piled up and was released again before the end of the row would
                    // still be noticed.
                    held = std::max(held, result.GetHeldTextBytes());
                }
                for (AutoPtr<SqlData>& value : values)
                {
                    // Adds what the values own themselves. Otherwise copies moved from the result
                    // set into the values would pass unseen.
                    held += VaravTest::HeldBy(*value);
                }
                // One padded value (its array rounded up to a power of two), not one for each cell.
                EXPECT_LE(held, size_t(2) * SIZE);
            }
    m_settings.m_useUnicodeSqlCharacterTypes = false;
}

// A DECIMAL cell a server wrote from a double holds that double's value: the digits as written
// (the shortest that read back as the double, as servers write doubles), never the double's
// first 15 digits; NaN and the infinities, which JSON writes as words, are no decimal (22003).
TEST_F(POAvaticaJSONResultSetTest, DecimalCellsWrittenFromDoublesHoldTheDoublesValue)
{
    const char* const RANGE = "22003";
    struct Case
    {
        const char* cell;
        std::string expected; // the value's text, or the state of the refusal
    };
    // The digits are kept as written and filled with zeros, not replaced by the double's exact
    // value: 1.8446744073709552E19 is the double 2^64, yet the cell reads 18446744073709552000.
    // The 17 digits of 1.7976931348623157E308 are followed by 308 - 16 = 292 zeros, and 4.9E-324
    // has 323 zeros after the point before its 49. A negative zero loses its sign.
    const Case kCases[] = {
        {"1.8446744073709552E19", "18446744073709552000"},
        {"9.007199254740992E15", "9007199254740992"},
        {"9007199254740992", "9007199254740992"},
        {"3.141592653589793", "3.141592653589793"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"1.7976931348623157E308", "17976931348623157" + std::string(292, '0')},
        {"-1.7976931348623157E308", "-17976931348623157" + std::string(292, '0')},
        {"4.9E-324", "0." + std::string(323, '0') + "49"},
        {"-0.0", "0.0"},
        {"\"NaN\"", RANGE},
        {"\"Infinity\"", RANGE},
        {"\"-Infinity\"", RANGE},
    };
    for (const Case& c : kCases)
        for (const bool fetched : {false, true})
        {
            SCOPED_TRACE(std::string(c.cell) + (fetched ? ", fetched" : ", first frame"));
            ScriptedJSONClient client;
            const std::string rows = std::string("[") + c.cell + "]";
            if (fetched)
            {
                client.Then(FetchAnswer(rows));
            }
            m_settings.m_enableDoubleBuffer = false;
            POAvaticaJSONExecutionContext context(m_settings, m_log, client);
            context.InitializeMetadata(PrepareAnswer({"DECIMAL"}));
            POAvaticaJSONResultSet result(fetched ? ResultSetAnswer("", "\"done\":false,")
                                                  : ResultSetAnswer(rows),
                                          context, client, m_settings, m_log);
            ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
            AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                result.GetSelectColumns()->GetColumn(0)->GetMetadata());
            std::string read;
            const Thrown thrown = Catch(
                [&]()
                {
                    // The value is turned into text inside the same Catch, directly after the
                    // read. If the read is refused the buffer is not touched, and read stays
                    // empty.
                    result.RetrieveData(0, data.Get(), 0, -1);
                    read =
                        static_cast<Varav::Support::ZOVExactNumericType*>(data->GetBuffer())->ToString(true);
                });
            // A std::string compared with a char pointer compares the characters, so this asks
            // whether the case expects the refusal.
            if (RANGE == c.expected)
            {
                EXPECT_EQ("POCellValueOutOfRange", thrown.key);
                EXPECT_STREQ(RANGE, Varav::Support::SQLState(thrown.state).c_str());
            }
            else
            {
                EXPECT_EQ("", thrown.key);
                EXPECT_EQ(c.expected, read);
            }
        }
}

} // namespace
