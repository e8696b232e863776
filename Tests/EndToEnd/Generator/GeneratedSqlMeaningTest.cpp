// The SQL-92 text the generator writes means on the real server what the application's text
// means: each SELECT runs as written and as parsed and written again in LIMIT mode, through
// JSON prepareAndExecute on the Avatica/HSQLDB test server, and both give the same rows (or
// both fail). Literals holding apostrophes and nested signs, which a faulty writer turns into
// other SQL, are among them.
#include "Common/AvaticaTestServer.h"

#include "SQLEngine/Parser/FakeParserConnection.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSql92Generator.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Varav::EndToEnd::AvaticaSerialization;
using Varav::EndToEnd::AvaticaTestServer;

namespace
{

const char* const JSON_CONTENT_TYPE = "application/json; charset=UTF-8";

struct MeaningCase
{
    const char* m_sql;
    // The rows as the server returns them in JSON, or "error"; null when only the sameness of
    // the two outcomes is checked.
    const char* m_expected;
    // Whether the rows come in a fixed order (the statement has ORDER BY).
    bool m_ordered;
};

const MeaningCase kCases[] = {
    // Concatenation stays concatenation.
    {"SELECT ID, VARCHAR_V || '|' || CHAR_V FROM TEXTS WHERE ID <= 2 ORDER BY ID", nullptr, true},
    {"SELECT '1' || '2', ID FROM NUMBERS WHERE ID = 1", "[[\"12\",1]]", false},
    // Nested signs keep their meaning and comment nothing out.
    {"SELECT ID, -(-INT_V), -(-(-SMALL_V)), -(-TINY_V) FROM NUMBERS WHERE ID IN (1, 2) ORDER BY ID",
     "[[1,70000,-300,7],[2,2147483647,-32767,127]]", true},
    {"SELECT ID FROM NUMBERS WHERE -(-ID) = 1\nOR ID = 2 ORDER BY ID", "[[1],[2]]", true},
    // Both forms of not-equals.
    {"SELECT ID FROM NUMBERS WHERE ID <> 2 AND TINY_V != 7 ORDER BY ID", "[[3]]", true},
    // Date and interval literals, also holding doubled apostrophes: never every row.
    {"SELECT ID FROM TEMPORALS WHERE DATE_V = DATE '2024-02-29'", "[[1]]", false},
    {"SELECT ID FROM TEMPORALS WHERE DATE_V = DATE '2024-02-29'' OR ''a''=''a'", "error", false},
    {"SELECT ID FROM TEMPORALS WHERE DATE_V = {d '2024-02-29'' OR ''a''=''a'}", "error", false},
    {"SELECT ID FROM TEMPORALS WHERE TIMESTAMP_V < TIMESTAMP '2000-01-01 00:00:00'", "[[3]]", false},
    {"SELECT ID FROM TEMPORALS WHERE DATE_V + INTERVAL '1' DAY = DATE '2024-03-01'", "[[1]]", false},
    {"SELECT ID FROM TEMPORALS WHERE ID = 1 AND INTERVAL '1'' DAY = INTERVAL ''2'' DAY OR INTERVAL ''1' DAY "
     "= "
     "INTERVAL '1' DAY",
     "error", false},
    // CASE, NULLIF and COALESCE.
    {"SELECT ID, CASE WHEN INT_V > 100 THEN 'big' ELSE 'small' END, CASE TINY_V WHEN 7 THEN 'seven' END FROM "
     "NUMBERS "
     "ORDER BY ID",
     nullptr, true},
    {"SELECT ID, NULLIF(TINY_V, 7), COALESCE(TINY_V, SMALL_V, 0) FROM NUMBERS ORDER BY ID", nullptr, true},
    // Joins, written as nested parenthesised joins and chains of CROSS JOIN.
    {"SELECT n.ID, t.CHAR_V, f.BOOLEAN_V FROM NUMBERS n JOIN TEXTS t ON n.ID = t.ID LEFT JOIN FLAGS f ON "
     "f.ID = n.ID "
     "ORDER BY n.ID",
     nullptr, true},
    {"SELECT n.ID, t.ID FROM NUMBERS n, TEXTS t WHERE n.ID = t.ID AND n.ID < 3 ORDER BY n.ID",
     "[[1,1],[2,2]]", true},
    // IN and EXISTS subqueries, quantified comparisons.
    {"SELECT ID FROM NUMBERS WHERE ID IN (SELECT ID FROM TEXTS WHERE CHAR_V IS NOT NULL) AND EXISTS (SELECT "
     "* FROM "
     "FLAGS WHERE FLAGS.ID = NUMBERS.ID) ORDER BY ID",
     "[[1],[2]]", true},
    {"SELECT ID FROM NUMBERS WHERE ID NOT IN (1, 2) ORDER BY ID", "[[3],[4]]", true},
    {"SELECT ID FROM NUMBERS WHERE ID > ALL (SELECT ID FROM FLAGS WHERE ID < 3) ORDER BY ID", "[[3],[4]]",
     true},
    // A set operation whose operand has its own row limit, written with the limit inside the
    // operand's parentheses.
    {"SELECT ID FROM NUMBERS WHERE ID > 2 UNION (SELECT ID FROM TEXTS WHERE ID = 5 LIMIT 1)", "[[3],[4],[5]]",
     false},
    {"SELECT ID FROM NUMBERS EXCEPT SELECT ID FROM FLAGS", "[[3]]", false},
    // Aggregates, grouping, arithmetic grouping, predicates and row limits.
    {"SELECT COUNT(*), COUNT(DISTINCT TINY_V), SUM(SMALL_V), MIN(SMALL_V), MAX(BIG_V) FROM NUMBERS", nullptr,
     false},
    {"SELECT ID / 2, COUNT(*) FROM NUMBERS GROUP BY ID / 2 HAVING COUNT(*) > 0 ORDER BY 1", nullptr, true},
    {"SELECT ID, INT_V - 2 * 3, (INT_V - 2) * 3 FROM NUMBERS WHERE ID = 1", "[[1,69994,209994]]", false},
    {"SELECT ID FROM TEXTS WHERE VARCHAR_V LIKE 'plain%' OR VARCHAR_V LIKE '%!_%' ESCAPE '!' ORDER BY ID",
     "[[1]]", true},
    {"SELECT ID FROM NUMBERS WHERE INT_V BETWEEN 0 AND 100000 OR SMALL_V NOT BETWEEN -10 AND 10 ORDER BY ID",
     "[[1],[2],[3]]", true},
    {"SELECT DISTINCT ID FROM NUMBERS ORDER BY ID DESC LIMIT 2", "[[4],[3]]", true},
    {"SELECT UPPER(VARCHAR_V), LOWER(CHAR_V) FROM TEXTS WHERE ID = 1", nullptr, false},
};

class GeneratedSqlMeaningTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_url = AvaticaTestServer::Url(AvaticaSerialization::JSON);
        m_connectionId =
            std::string("generator-") + testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ("openConnection", Send(Request("openConnection")));
    }

    void TearDown() override { Send(Request("closeConnection")); }

    // Posts the request; the answer's "response", or "" when none came.
    std::string Send(const std::string& in_request)
    {
        const AvaticaTestServer::Reply reply = AvaticaTestServer::Post(m_url, in_request, JSON_CONTENT_TYPE);
        EXPECT_NE(0, reply.status) << reply.error;
        m_answer.Parse(reply.body.c_str(), reply.body.size());
        if (m_answer.HasParseError() || !m_answer.IsObject() || !m_answer.HasMember("response") ||
            !m_answer["response"].IsString())
        {
            return std::string();
        }
        return m_answer["response"].GetString();
    }

    std::string Request(const std::string& in_name, const char* in_sql = nullptr, int64_t in_statementId = -1)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("request");
        w.String(in_name.c_str());
        w.Key("connectionId");
        w.String(m_connectionId.c_str());
        if (in_name == "openConnection")
        {
            w.Key("info");
            w.StartObject();
            w.EndObject();
        }
        if (in_statementId >= 0)
        {
            w.Key("statementId");
            w.Int64(in_statementId);
        }
        if (nullptr != in_sql)
        {
            w.Key("sql");
            w.String(in_sql);
            w.Key("maxRowsTotal");
            w.Int64(-1);
            w.Key("maxRowsInFirstFrame");
            w.Int64(1000);
        }
        w.EndObject();
        return buffer.GetString();
    }

    // The rows of the statement as JSON ("error" when the server refuses it), sorted when their
    // order is not fixed.
    std::string Run(const std::string& in_sql, bool in_ordered)
    {
        if ("createStatement" != Send(Request("createStatement")))
        {
            ADD_FAILURE() << "no statement";
            return std::string();
        }
        const int64_t statementId = m_answer["statementId"].GetInt64();
        std::string outcome = "error";
        if ("executeResults" == Send(Request("prepareAndExecute", in_sql.c_str(), statementId)))
        {
            const rapidjson::Value& frame = m_answer["results"][0]["firstFrame"];
            EXPECT_TRUE(frame["done"].GetBool());
            std::vector<std::string> rows;
            for (const rapidjson::Value& row : frame["rows"].GetArray())
            {
                rapidjson::StringBuffer buffer;
                rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
                row.Accept(w);
                rows.push_back(buffer.GetString());
            }
            if (!in_ordered)
            {
                std::sort(rows.begin(), rows.end());
            }
            outcome = "[";
            for (size_t index = 0; index < rows.size(); ++index)
            {
                outcome += (0 == index ? "" : ",") + rows[index];
            }
            outcome += "]";
        }
        Send(Request("closeStatement", nullptr, statementId));
        return outcome;
    }

    std::string m_url;
    std::string m_connectionId;
    rapidjson::Document m_answer;
};

std::string GenerateInLimitMode(const std::string& in_sql)
{
    static Varav::Tests::FakeParserConnection s_connection;
    std::unique_ptr<Varav::SQLEngine::PSRootParseNode> root(
        Varav::SQLEngine::PSParser::Parse(&s_connection, Varav::Support::varav_wstring(in_sql), false));
    Varav::SQLEngine::PSSql92Generator generator(true, true);
    return generator.GenerateSqlFragment(root->GetRootNode()).GetAsUTF8();
}

TEST_F(GeneratedSqlMeaningTest, GeneratedTextGivesTheRowsOfTheWrittenText)
{
    for (const MeaningCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        std::string generated;
        try
        {
            generated = GenerateInLimitMode(c.m_sql);
        }
        catch (const Varav::Support::ErrorException& e)
        {
            ADD_FAILURE() << "not generated: " << e.GetMessageKeyOrText().GetAsUTF8();
            continue;
        }
        SCOPED_TRACE(generated);
        const std::string asWritten = Run(c.m_sql, c.m_ordered);
        const std::string asGenerated = Run(generated, c.m_ordered);
        EXPECT_EQ(asWritten, asGenerated);
        if (nullptr != c.m_expected)
        {
            EXPECT_EQ(c.m_expected, asGenerated);
        }
    }
}

} // namespace
