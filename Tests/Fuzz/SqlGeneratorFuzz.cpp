// The SQL-92 generator over every statement the parser accepts from any bytes (taken as UTF-8):
// each query is written in LIMIT and in TOP mode and parsed again.
// Invariant: no sanitizer report, no leak; generation gives text or an ErrorException; the text
// opens no comment outside literals and delimited names, parses again, and gives the same tree,
// except for the differences by design that the round-trip tests list with their reasons.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/RoundTripChecks.h"
#include "Support/ErrorException.h"

using namespace Varav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    static Tests::FakeParserConnection* connection = new Tests::FakeParserConnection();
    Support::varav_wstring statement;
    statement.SetFromUTF8(in_data, static_cast<int>(in_size));
    std::unique_ptr<SQLEngine::PSRootParseNode> root;
    try
    {
        root.reset(SQLEngine::PSParser::Parse(connection, statement, false));
    }
    catch (const Support::ErrorException&)
    {
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    if (!Tests::RoundTripChecks::IsQuery(root->GetRootNode()))
    {
        return 0;
    }
    const std::string sql = statement.GetAsUTF8();
    for (bool limitMode : {true, false})
    {
        const std::string problem = Tests::RoundTripChecks::RoundTrip(sql, root.get(), limitMode);
        if (!problem.empty() &&
            (nullptr == Tests::RoundTripChecks::KnownDifference(root->GetRootNode(), limitMode, problem)))
        {
            fprintf(stderr, "%s mode: %s\n", limitMode ? "LIMIT" : "TOP", problem.c_str());
            abort();
        }
    }
    return 0;
}
