/*
 * Checks the parts of the base client that need no server: sorting SQL statements by their first
 * keyword, making connection ids, and the fixed request headers. HasRowCount is asked through a
 * BareClient, whose overrides send nothing, while ChangesRows, GenerateUUID and SetRandomSource
 * are static and need no client. The two SQL checks run tables of statements through one loop
 * each. The random source is shared static state, so the test that swaps it must put the former
 * one back before it ends.
 */
#include "Vidovev/POAvaticaClient.h"

#include "CollectingLogger.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using Varav::Vidovev::POAvaticaClient;
using Varav::Vidovev::VidovevSettings;

namespace
{

// The base client with the server calls left out.
class BareClient : public POAvaticaClient
{
public:
    // Both arguments are references handed on to the base client, so a test declares the settings
    // and the log before the client and they outlive it.
    BareClient(VidovevSettings& in_settings, Varav::Support::ILogger& in_log)
        : POAvaticaClient(in_settings, in_log)
    {
    }
    // The overrides from here on do nothing and answer null or 0, so a test that needs a real
    // result must not use this class.
    void CloseConnection() override {}
    void CloseStatement(const Varav::Vidovev::IExecutionContext&) override {}
    void ConnectionSync() override {}
    Varav::Vidovev::IExecutionContext* CreateExecutionContext() override { return nullptr; }
    Varav::DSI::IResult* Execute(Varav::Vidovev::IExecutionContext&, Varav::DSI::IParameterSetIter*) override
    {
        return nullptr;
    }
    Varav::DSI::IResult* Execute(Varav::Vidovev::IExecutionContext&, uint32_t,
                                 const std::vector<Varav::Vidovev::POParameterValue>&) override
    {
        return nullptr;
    }
    void Fetch(const Varav::Vidovev::IExecutionContext&, uint64_t, Varav::Vidovev::_IPOFetchBuffer&) override
    {
    }
    Varav::DSI::IResult* GetTablesMetadata(Varav::DSI::DSIMetadataRestrictions&,
                                           const Varav::Vidovev::POCancelFlag&) override
    {
        return nullptr;
    }
    Varav::DSI::IResult* GetSchemasMetadata(const Varav::Vidovev::POCancelFlag&) override { return nullptr; }
    Varav::DSI::IResult* GetColumnsMetadata(Varav::DSI::DSIMetadataRestrictions&,
                                            const Varav::Vidovev::POCancelFlag&) override
    {
        return nullptr;
    }
    uint16_t GetColumnsMetadataResultColumnIndex(Varav::DSI::IResult&, Varav::DSI::DSIOutputMetadataColumnTag) override
    {
        return 0;
    }
    Varav::DSI::IResult* Prepare(const std::string&, Varav::Vidovev::IExecutionContext&) override
    {
        return nullptr;
    }
    void Connect() override {}
    void SendRequest(const char*, uint32_t, std::string&) override {}
};

TEST(POAvaticaClientTest, HasRowCount)
{
    struct Case
    {
        const char* sql;
        bool hasRowCount;
    };
    const Case kCases[] = {
        {"\t\nDELETE FROM t", true},
        {"  upsert into t values (1)", true},
        {"DROPX", true},
        {"alter table t", true},
        {"\x0b\x0c\r CREATE TABLE t (a INT)", true},
        {"DEL", false},
        {"", false},
        {" \t\r\n", false},
        {"SELECT * FROM t", false},
        {"-- comment\nDELETE FROM t", true},
        {"(DELETE FROM t)", true},
        {"/* c */ DELETE FROM t", true},
        {"/* a */ -- b\n ( ( upsert into t values (1)))", true},
        {"/* DELETE */ SELECT 1", false},
        {"-- DELETE FROM t", false},
        {"/* unclosed DELETE", false},
        {"(SELECT 1)", false},
        {"INSERT INTO t VALUES (1)", false},
    };
    VidovevSettings settings;
    VaravTest::CollectingLogger log;
    BareClient client(settings, log);
    for (const Case& c : kCases)
    {
        // The loop reports the same line for each row, so the trace is what tells which statement
        // failed.
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.hasRowCount, client.HasRowCount(c.sql));
    }
}

// Only the statements that change rows have a count that can say "no row changed".
TEST(POAvaticaClientTest, ChangesRows)
{
    struct Case
    {
        const char* sql;
        bool changesRows;
    };
    // Here the keyword must be a whole word, unlike in HasRowCount: "UPDATES" and "UPSERT_X" are
    // refused, so a letter or an underscore continues the word, while the newline in
    // "DELETE\nFROM" ends it. The two checks also differ in their sets: INSERT and UPDATE count
    // here, CREATE, DROP and ALTER do not.
    const Case kCases[] = {
        {"DELETE FROM t", true},
        {"  upsert into t values (1)", true},
        {"INSERT INTO t VALUES (1)", true},
        {"update t set a = 1", true},
        {"/* a */ -- b\n ( ( Update t set a = 1))", true},
        {"DELETE\nFROM t", true},
        {"CREATE TABLE t (a INT)", false},
        {"DROP TABLE t", false},
        {"ALTER TABLE t ADD b INT", false},
        {"CREATE VIEW v AS SELECT 1", false},
        {"CREATE INDEX i ON t (a)", false},
        {"CREATE SEQUENCE s", false},
        {"SELECT * FROM t", false},
        {"UPDATES", false},
        {"DELETED", false},
        {"UPSERT_X", false},
        {"-- DELETE FROM t\nCREATE TABLE t (a INT)", false},
        {"/* UPDATE */ DROP TABLE t", false},
        {"", false},
        {"/* unclosed DELETE", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.changesRows, POAvaticaClient::ChangesRows(c.sql));
    }
}

TEST(POAvaticaClientTest, GenerateUUIDFormatAndUniqueness)
{
    // Keeps the ids made so far; insert() reports false in its second member when an id comes a
    // second time.
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string id = POAvaticaClient::GenerateUUID();
        // 36 is 32 hexadecimal digits and 4 hyphens, in groups of 8, 4, 4, 4 and 12, which puts
        // the hyphens at positions 8, 13, 18 and 23.
        ASSERT_EQ(36u, id.size());
        for (size_t position = 0; position < id.size(); ++position)
        {
            if ((8 == position) || (13 == position) || (18 == position) || (23 == position))
            {
                ASSERT_EQ('-', id[position]) << id;
            }
            else
            {
                // The digits must be lower case; an "A" would fail here.
                ASSERT_NE(std::string::npos, std::string("0123456789abcdef").find(id[position])) << id;
            }
        }
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

// A random source reports failure by returning 0. The buffer is filled with zeros all the same, so
// that a caller ignoring the result would build an id from known bytes and reach the ADD_FAILURE
// below.
int FailingRandomSource(unsigned char* out_bytes, int in_count)
{
    memset(out_bytes, 0, static_cast<size_t>(in_count));
    return 0;
}

TEST(POAvaticaClientTest, GenerateUUIDFailsWhenTheRandomSourceFails)
{
    // SetRandomSource returns the source it replaces, which is kept here to be put back.
    POAvaticaClient::RandomSource previous = POAvaticaClient::SetRandomSource(FailingRandomSource);
    try
    {
        POAvaticaClient::GenerateUUID();
        // ADD_FAILURE records the failure and goes on, where FAIL would return from the test and
        // leave the failing source in place for later tests.
        ADD_FAILURE() << "an id without randomness";
    }
    catch (const Varav::Support::ErrorException& e)
    {
        EXPECT_EQ("PORandomSourceFailed", e.GetMessageKeyOrText().GetAsUTF8());
    }
    POAvaticaClient::SetRandomSource(previous);
    // A complete id shows that the former source is back in use.
    EXPECT_EQ(36u, POAvaticaClient::GenerateUUID().size());
}

TEST(POAvaticaClientTest, BaseHeaders)
{
    // An ASSERT, since the next lines index both entries.
    ASSERT_EQ(2u, POAvaticaClient::BASE_REQUEST_HEADERS.size());
    EXPECT_EQ("User-Agent: Vidovev ODBC", POAvaticaClient::BASE_REQUEST_HEADERS[0]);
    EXPECT_EQ("Connection: keep-alive", POAvaticaClient::BASE_REQUEST_HEADERS[1]);
    // The constant is compared as C text, by content and not by pointer.
    EXPECT_STREQ("VIDOVEV#", POAvaticaClient::PO_SYNTH_CATALOG_SCHEMA);
}

} // namespace
