// The tree log: a fixed tree's outline against the stored text, the string form, and when
// "ETree.log" is written at all.
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"
#include "Executor/ETree/ETTestNodes.h"

#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/Boolean/ETOr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "Support/AttributeData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;
using Support::VaravSettingReader;

// A relation filtered by a condition, shaped as a selection is.
class TestFilter : public ETBinaryExprT<ETRelationalExpr, ETRelationalExpr, ETBooleanExpr,
                                        AutoPtr<ETRelationalExpr>, AutoPtr<ETBooleanExpr>>
{
public:
    TestFilter(AutoPtr<ETRelationalExpr> in_relation, AutoPtr<ETBooleanExpr> in_condition)
        : ETBinaryExprT(std::move(in_relation), std::move(in_condition))
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_SELECT; }
    varav_wstring GetLogString() const override { return varav_wstring("TestFilter"); }
    void Open(DSI::DSICursorType in_cursorType) override
    {
        // The relation is opened before the condition, and Close follows the same order. IsOpen
        // holds only when both operands report open.
        m_leftOperand->Open(in_cursorType);
        m_rightOperand->Open();
    }
    void Close() override
    {
        m_leftOperand->Close();
        m_rightOperand->Close();
    }
    bool IsOpen() const override { return m_leftOperand->IsOpen() && m_rightOperand->IsOpen(); }
    // Only the relation goes back to its start; the condition is not told, so a condition that
    // kept state between rows would carry it into the next pass.
    void Reset() override { m_leftOperand->Reset(); }
    uint16_t GetColumnCount() override { return m_leftOperand->GetColumnCount(); }
    // How many rows pass is known only after the condition has been evaluated on each of them, so
    // the relation's own count is not handed on.
    uint64_t GetRowCount() override { return ETRelationalExpr::ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override
    {
        return m_leftOperand->RetrieveData(in_column, io_request);
    }

protected:
    bool DoMove(const ETMoveRequest& in_request) override
    {
        // The same request is repeated for each rejected row until a row passes or the relation
        // runs out. If the relation gives three rows and only the third satisfies the condition,
        // one call here moves it three times and returns true.
        while (m_leftOperand->Move(in_request))
        {
            // Only a true answer lets a row through; any other answer sends the loop on to the
            // next row.
            if (m_rightOperand->Evaluate().IsTrue())
            {
                return true;
            }
        }
        return false;
    }
};

AutoPtr<ETBooleanExpr> Condition(ETBooleanCode in_value, const char* in_name)
{
    return AutoPtr<ETBooleanExpr>(new TestCondition(in_value, in_name));
}

// The tree whose outline is stored in Data/FixedTree.log.
SharedPtr<ETQuery> MakeFixedTree()
{
    // The "%s" inside the first name makes the outline sensitive to being used as a printf format:
    // it matches the stored text only if node names are written as plain data.
    AutoPtr<ETBooleanExpr> condition(
        new ETAnd(AutoPtr<ETBooleanExpr>(new ETNot(Condition(ET_FALSE, "TestCondition 100%s"))),
                  AutoPtr<ETBooleanExpr>(new ETOr(AutoPtr<ETBooleanExpr>(new ETBooleanTrue),
                                                  Condition(ET_TRUE, "TestCondition b")))));
    // From here on the filter owns the condition, and each node built below takes over the one
    // before it, so the returned query holds the whole tree.
    AutoPtr<ETRelationalExpr> filter(new TestFilter(
        AutoPtr<ETRelationalExpr>(new TestRelation({1, 2}, "TestRelation PEOPLE")), std::move(condition)));
    AutoPtr<ETRelationalExpr> top(new TestPassThrough(std::move(filter)));
    return SharedPtr<ETQuery>(new ETQuery(std::move(top)));
}

std::string ReadWholeFile(const std::string& in_path)
{
    // A file that cannot be opened yields an empty string and no error, so callers that need the
    // content must check for that themselves.
    std::ifstream file(in_path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool FileExists(const std::string& in_path)
{
    struct stat status;
    // lstat looks at the entry itself and does not follow a symbolic link, so a link counts as
    // present even if its target is gone. Any failure of the call reads as absent.
    return 0 == lstat(in_path.c_str(), &status);
}

std::string StoredOutline()
{
    return ReadWholeFile(std::string(AETestSourceDir()) +
                         "/Tests/SQLEngine/Executor/ETree/Data/FixedTree.log");
}

TEST(ETTreeLogTest, TheFixedTreesOutlineEqualsTheStoredText)
{
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    const std::string stored = StoredOutline();
    // Stops the test when the stored file could not be read: two empty texts would otherwise
    // compare equal, and size() - 1 further down would wrap around.
    ASSERT_FALSE(stored.empty());
    SharedPtr<ETQuery> tree = MakeFixedTree();
    const std::string path = directory.File("ETree.log");
    {
        // The inner block destroys the log before the file is read back, so the comparison does
        // not depend on when the log flushes or closes its file.
        ETTreeLog log(path.c_str(), Support::LOG_TRACE);
        log.DumpToLog(tree.Get());
    }
    EXPECT_EQ(stored, ReadWholeFile(path));
    // The string form has no newline after the last line.
    EXPECT_EQ(stored.substr(0, stored.size() - 1), ETTreeLog::DumpToString(tree.Get()).GetAsUTF8());
    // Other levels keep the ordinary prefix.
    {
        ETTreeLog log(path.c_str(), Support::LOG_TRACE);
        log.LogTrace("Varav::SQLEngine", "ETTreeLogTest", "Trace", "%s", "stage line");
    }
    const std::string text = ReadWholeFile(path);
    const size_t stage = text.find("stage line\n");
    ASSERT_NE(std::string::npos, stage);
    // An outline of N characters followed directly by a bare message would put that message at
    // offset N. Any other offset means something stands between them, which is the prefix.
    EXPECT_NE(stored.size(), stage);
}

TEST(ETTreeLogTest, ASingleNodeIsOneLineWithoutIndentOrNewline)
{
    // The node lives on the stack and is passed as a plain address, so DumpToString must not take
    // ownership of it.
    ETBooleanTrue node;
    EXPECT_EQ("ETBooleanTrue", ETTreeLog::DumpToString(&node).GetAsUTF8());
}

TEST(ETTreeLogTest, ETreeLogIsWrittenOnlyAtTraceWhenTheDataEngineAsks)
{
    ScopedTestSettings settings;
    struct Case
    {
        const char* m_name;
        const char* m_logLevel;
        // A null pointer here means that no property object is made at all, which is a different
        // case from a property holding "N".
        const char* m_property;
        bool m_writes;
    };
    const Case kCases[] = {
        {"trace, asked", "TRACE", "Y", true},
        {"trace, not asked", "TRACE", "N", false},
        {"trace, no property", "TRACE", nullptr, false},
        {"debug, asked", "DEBUG", "Y", false},
        {"logging off, asked", "", "Y", false},
    };
    SharedPtr<ETQuery> tree = MakeFixedTree();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Each case gets its own directory. The first case writes ETree.log, and in a shared
        // directory that file would make the later cases, which expect none, fail.
        VaravTest::TempDirectory directory;
        VaravSettingReader::SetLogLevel(c.m_logLevel);
        VaravSettingReader::SetLogPath(directory.Path());
        AutoPtr<Support::AttributeData> property;
        if (nullptr != c.m_property)
        {
            property.Attach(Support::AttributeData::MakeNewWStringAttributeData(varav_wstring(c.m_property)));
        }
        ETTreeLog::DumpIfRequested(property.Get(), tree.Get());
        EXPECT_EQ(c.m_writes, FileExists(directory.File("ETree.log")));
        if (c.m_writes)
        {
            EXPECT_EQ(StoredOutline(), ReadWholeFile(directory.File("ETree.log")));
        }
    }
    VaravTest::TempDirectory directory;
    {
        // Here the log is built directly with a level below trace. The file must be absent
        // afterwards, so neither the constructor nor DumpToLog may create it.
        ETTreeLog below(directory.File("below.log").c_str(), Support::LOG_DEBUG);
        EXPECT_FALSE(below.IsEnabled());
        below.DumpToLog(tree.Get());
    }
    EXPECT_FALSE(FileExists(directory.File("below.log")));
}

} // namespace
} // namespace Tests
} // namespace Varav
