// The SQL parser over any bytes taken as a UTF-8 statement, with limits checked and skipped.
// Invariant: no sanitizer report, no leak, no hang; every parse gives a root with a tree, or
// an ErrorException (std::bad_alloc aside); a tree copies, walks and deletes cleanly.
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "SQLEngine/Parser/FakeParserConnection.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSTreeWalker.h"
#include "Support/ErrorException.h"

using namespace Varav;

namespace
{

void CopyAndWalk(SQLEngine::PSParseNode* in_top)
{
    SQLEngine::PSParseNode* copy = in_top->Clone();
    std::vector<SQLEngine::PSParseNode*> copied;
    for (SQLEngine::PSTreeWalker walker(copy); walker.HasMore();)
    {
        copied.push_back(walker.GetNext());
    }
    // A copy belongs to no tree: its nodes are deleted one by one.
    for (SQLEngine::PSParseNode* node : copied)
    {
        delete node;
    }
}

void ParseOnce(Tests::FakeParserConnection& io_connection, const Support::varav_wstring& in_statement,
               bool in_skipLimits)
{
    try
    {
        std::unique_ptr<SQLEngine::PSRootParseNode> root(
            SQLEngine::PSParser::Parse(&io_connection, in_statement, in_skipLimits));
        if ((nullptr == root) || (nullptr == root->GetRootNode()))
        {
            std::abort();
        }
        CopyAndWalk(root->GetRootNode());
    }
    catch (const Support::ErrorException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    static Tests::FakeParserConnection* connection = []()
    {
        Tests::FakeParserConnection* made = new Tests::FakeParserConnection();
        made->SetText(DSI::DSI_CONN_KEYWORDS, "FOO,BAR");
        made->SetUInt16(DSI::DSI_CONN_MAX_COLUMNS_IN_SELECT, 50);
        made->SetUInt16(DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 30);
        return made;
    }();
    Support::varav_wstring statement;
    statement.SetFromUTF8(in_data, static_cast<int>(in_size));
    ParseOnce(*connection, statement, false);
    ParseOnce(*connection, statement, true);
    return 0;
}
