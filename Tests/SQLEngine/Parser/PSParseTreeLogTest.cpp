/*
 * Checks how a parse tree is written to a log file as an indented outline, how the walker visits a
 * tree, and a few helpers of the tree builder. The log tests parse a real statement, dump it, let
 * the log object go and then compare the whole file. The walker tests link small trees by hand and
 * record each visited node with its level in one string. Whether a log is written depends on a
 * level, given directly or taken from the driver's settings.
 */
#include "ParserTestFixture.h"

#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSLimitChecker.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"
#include "SQLEngine/Parser/PSParseTreeLog.h"
#include "SQLEngine/Parser/PSTreeWalker.h"

#include <fstream>
#include <sstream>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// A file that cannot be opened gives an empty string and no error, so a test that expects no file
// must use FileExists instead.
std::string ReadFile(const std::string& in_path)
{
    std::ifstream file(in_path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// True for an empty file as well, since it only tests whether the file can be opened for reading.
bool FileExists(const std::string& in_path)
{
    return std::ifstream(in_path).good();
}

class PSParseTreeLogTest : public ParserTest
{
protected:
    ScopedTestSettings m_settings;
    VaravTest::TempDirectory m_directory;
};

TEST_F(PSParseTreeLogTest, OutlineHasFourSpacesPerLevelAndNoTimeStamp)
{
    std::unique_ptr<PSRootParseNode> root(
        PSParser::Parse(&m_connection, Support::varav_wstring("SELECT a FROM t"), false));
    const std::string path = m_directory.File("ParseTree.log");
    {
        // The inner block destroys the log before the file is read, so nothing can still be
        // waiting in a buffer.
        PSParseTreeLog log(path.c_str(), Support::LOG_TRACE);
        log.DumpParseTreeToLog(root->GetRootNode());
    }
    // Clauses the statement lacks appear as PS_DT_NULL, so each child keeps its position. The
    // identifier a is at level 4 and so has 16 spaces in front.
    EXPECT_EQ("PS_NT_SELECT_STATEMENT\n"
              "    PS_DT_NULL\n"
              "    PS_DT_NULL\n"
              "    PS_NT_SELECT_LIST\n"
              "        PS_NT_DERIVED_COLUMN\n"
              "            PS_NT_COLUMN_REFERENCE\n"
              "                PS_DT_NULL\n"
              "                PS_DT_NULL\n"
              "                PS_DT_NULL\n"
              "                PS_DT_IDENTIFIER: a\n"
              "            PS_DT_NULL\n"
              "    PS_NT_TABLE_REFERENCE_LIST\n"
              "        PS_NT_TABLE_REFERENCE\n"
              "            PS_NT_TABLE_NAME\n"
              "                PS_NT_SCHEMA_NAME\n"
              "                    PS_DT_NULL\n"
              "                    PS_DT_NULL\n"
              "                PS_DT_IDENTIFIER: t\n"
              "            PS_DT_NULL\n"
              "            PS_DT_NULL\n"
              "    PS_DT_NULL\n"
              "    PS_DT_NULL\n"
              "    PS_DT_NULL\n",
              ReadFile(path));
}

TEST_F(PSParseTreeLogTest, TextsWithPercentSignsAreWrittenAsTheyAre)
{
    // The literal is made of printf conversions. If the text were used as a format string, they
    // would consume arguments that were never passed.
    std::unique_ptr<PSRootParseNode> root(
        PSParser::Parse(&m_connection, Support::varav_wstring("SELECT '%s%n%x' FROM t"), false));
    const std::string path = m_directory.File("ParseTree.log");
    {
        PSParseTreeLog log(path.c_str(), Support::LOG_TRACE);
        // Child 2 is the select list. Levels count from the node handed in, so it is written
        // without indentation although it lies one level down in the tree.
        log.DumpParseTreeToLog(root->GetRootNode()->GetChild(2));
    }
    EXPECT_EQ(
        "PS_NT_SELECT_LIST\n    PS_NT_DERIVED_COLUMN\n        PS_DT_LITERAL: '%s%n%x'\n        PS_DT_NULL\n",
        ReadFile(path));
}

TEST_F(PSParseTreeLogTest, NothingIsWrittenBelowTraceLevel)
{
    std::unique_ptr<PSRootParseNode> root(
        PSParser::Parse(&m_connection, Support::varav_wstring("SELECT 'secret' FROM t"), false));
    for (Support::LogLevel level : {Support::LOG_OFF, Support::LOG_ERROR, Support::LOG_DEBUG})
    {
        // Each level gets its own file name, so a file created at one level cannot affect the
        // check of another.
        const std::string path = m_directory.File("Quiet" + std::to_string(level) + ".log");
        PSParseTreeLog log(path.c_str(), level);
        EXPECT_FALSE(log.IsEnabled());
        log.DumpParseTreeToLog(root->GetRootNode());
        // Not even an empty file may appear, although the dump was called.
        EXPECT_FALSE(FileExists(path));
    }
    // The driver's settings decide: the file appears in the log folder at trace only.
    Support::VaravSettingReader::SetLogPath(m_directory.Path());
    Support::VaravSettingReader::SetLogLevel("DEBUG");
    {
        // This constructor takes only a file name; folder and level come from the settings. A new
        // log is made after each change of level, so the test does not depend on an existing log
        // noticing the change.
        PSParseTreeLog log(Support::varav_wstring("ParseTree.log"));
        log.DumpParseTreeToLog(root->GetRootNode());
    }
    EXPECT_FALSE(FileExists(m_directory.File("ParseTree.log")));
    Support::VaravSettingReader::SetLogLevel("TRACE");
    {
        PSParseTreeLog log(Support::varav_wstring("ParseTree.log"));
        // Child 0 is a null node without children, so the expected file is a single line.
        log.DumpParseTreeToLog(root->GetRootNode()->GetChild(0));
    }
    EXPECT_EQ("PS_DT_NULL\n", ReadFile(m_directory.File("ParseTree.log")));
}

class PSTreeWalkerTest : public ::testing::Test
{
protected:
    void SetUp() override { PSNonTerminalParseNode::InitializeMaps(); }

    // Returns each visited node as its level followed by its name, and skips the subtree of every
    // node whose name equals in_skipAfter. An empty in_skipAfter matches nothing, so the whole
    // tree is walked.
    std::string Walk(PSParseNode* in_start, const char* in_skipAfter)
    {
        std::string order;
        PSTreeWalker walker(in_start);
        while (walker.HasMore())
        {
            // The level belongs to the node that comes next, so it must be read before GetNext
            // moves the walker on.
            order += std::to_string(walker.GetNextLevel());
            PSParseNode* node = walker.GetNext();
            // Removes the six characters of PS_NT_ or PS_DT_, so PS_NT_AND becomes AND.
            // Identifiers use their own text to stay distinguishable.
            const std::string name = (PS_DT_IDENTIFIER == node->GetDataType())
                                         ? node->ToString().GetAsUTF8()
                                         : node->GetLogString().GetAsUTF8().substr(6);
            order += name + " ";
            if (name == in_skipAfter)
            {
                // Skipping applies to the node just returned, so it has to follow GetNext.
                walker.SkipSubTree();
            }
        }
        return order;
    }
};

TEST_F(PSTreeWalkerTest, PreOrderWithLevelsAndSkippedSubtrees)
{
    // AND [OR [x1, x2], y]
    PSIdentifierParseNode x1("x1", false), x2("x2", false), y("y", false);
    PSNonTerminalParseNode x(PS_NT_OR), root(PS_NT_AND);
    // The children are local variables. This works because a non-terminal does not delete its
    // children.
    x.AddChild(&x1);
    x.AddChild(&x2);
    root.AddChild(&x);
    root.AddChild(&y);
    EXPECT_EQ("0AND 1OR 2x1 2x2 1y ", Walk(&root, ""));
    // After OR at level 1, x1 and x2 are passed over and the walk resumes with y, also at level 1.
    EXPECT_EQ("0AND 1OR 1y ", Walk(&root, "OR"));
    EXPECT_EQ("0x1 ", Walk(&x1, ""));

    // AND [NOT [OR [q1]], NOT [q2]]: skipping after the last child with children ends the walk.
    PSIdentifierParseNode q1("q1", false), q2("q2", false);
    PSNonTerminalParseNode q(PS_NT_OR), p(PS_NT_NOT), last(PS_NT_NOT), top(PS_NT_AND);
    q.AddChild(&q1);
    p.AddChild(&q);
    last.AddChild(&q2);
    top.AddChild(&p);
    top.AddChild(&last);
    // Skipping below OR hides q1, so the walk climbs from level 2 back to the second NOT at level
    // 1.
    EXPECT_EQ("0AND 1NOT 2OR 1NOT 2q2 ", Walk(&top, "OR"));
    EXPECT_EQ("0AND 1NOT 1NOT ", Walk(&top, "NOT"));

    PSTreeWalker walker(&y);
    // The only node is consumed here, so both calls below are made past the end and must fail,
    // each naming itself.
    walker.GetNext();
    EXPECT_EQ("GetNext", CatchParserError([&] { walker.GetNext(); }).m_params.at(0));
    EXPECT_EQ("GetNextLevel", CatchParserError([&] { walker.GetNextLevel(); }).m_params.at(0));
    EXPECT_EQ("InvalidArgument", CatchParserError([] { PSTreeWalker none(nullptr); }).m_key);
}

TEST_F(PSTreeWalkerTest, BuilderOutlineUsesTheWalker)
{
    FakeParserConnection connection;
    PSLimitChecker checker(&connection, true, false);
    PSParseTreeBuilder builder(&checker, Support::varav_wstring("SELECT 1"));
    // The builder has its SQL text but no tree has been built yet, so asking for the outline must
    // fail.
    EXPECT_EQ("GetStringRepresentation",
              CatchParserError([&] { builder.GetStringRepresentation(); }).m_params.at(0));
    std::string path = "C:\\";
    // The separator of a drive root must stay, because C: without it means something else on
    // Windows. The other path below loses its trailing slash.
    EXPECT_TRUE(PSParseTreeBuilder::FixPath(path));
    EXPECT_EQ("C:\\", path);
    path = "/tmp/x/";
    PSParseTreeBuilder::FixPath(path);
    EXPECT_EQ("/tmp/x", path);
    std::string quoted = "\"a b\"";
    EXPECT_TRUE(PSParseTreeBuilder::ExtractQuotes(quoted));
    EXPECT_EQ("a b", quoted);
    quoted = "\"a b";
    // An opening quote without a closing one is reported as false; the string's content after that
    // is not checked.
    EXPECT_FALSE(PSParseTreeBuilder::ExtractQuotes(quoted));
}

} // namespace
} // namespace Tests
} // namespace Varav
