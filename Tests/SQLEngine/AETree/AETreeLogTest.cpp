/*
 * Dumps small hand-built trees through the two tree writers, the indented text outline and the
 * GraphViz graph, and compares the files with the expected text. The fixture supplies the tree and
 * a temporary folder; helpers read a file back and rebuild the graph's node ids from node
 * addresses. Log objects mostly live in an inner block, so they are destroyed before their file is
 * read. Further tests go through DumpStage, where log level, log path and stage flags decide which
 * files appear, and check which graph paths are refused and how two writers of one file take
 * turns.
 */
#include "AETestNodes.h"

#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/AETree/AEGraphVizLog.h"
#include "SQLEngine/AETree/AETreeLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace AETest;
using namespace SQLEngine;
using Support::varav_wstring;
using Support::VaravSettingReader;

// A file that cannot be opened yields an empty string, the same as an empty file, so tests for
// absence use TreeLogExists instead.
std::string ReadTreeLog(const std::string& in_path)
{
    std::ifstream file(in_path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Uses lstat, so a symbolic link counts as present even when its target does not exist.
bool TreeLogExists(const std::string& in_path)
{
    struct stat status;
    return 0 == lstat(in_path.c_str(), &status);
}

// The id is the escaped log string followed directly by the node's address in decimal: "same" at
// address 4096 gives "same4096". The caller passes the text already escaped, and the node must be
// the very object that was dumped, since a clone has another address.
std::string GraphId(AENode* in_node, const std::string& in_escapedName)
{
    return in_escapedName + std::to_string(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(in_node)));
}

// googletest builds a new fixture object for each test, so no test sees the tree or the
// m_directory of another.
class AETreeLogTest : public ::testing::Test
{
protected:
    // n1(n2 "quoted" (n4 back\slash), n3 100%), with characters a graph file must escape.
    void SetUp() override
    {
        // Besides the quotes, backslash and line break, n3 carries "%s%d", which would come out
        // garbled if a writer used a node's text as a printf format.
        m_tree = MakeBinary("n1", MakeUnary("n2 \"quoted\"", MakeLeaf("n4 back\\slash\nnext")),
                            MakeLeaf("n3 100%s%d"));
    }

    // Follows child indexes down from the root: {} is n1, {0} is n2, {0, 0} is n4 and {1} is n3.
    // The path must exist in the tree, as nothing is checked here.
    AENode* Node(const std::vector<uint32_t>& in_path)
    {
        AENode* node = m_tree.Get();
        for (uint32_t index : in_path)
        {
            node = node->GetChild(index);
        }
        return node;
    }

    ScopedTestSettings m_settings;
    VaravTest::TempDirectory m_directory;
    AutoPtr<TestExpr> m_tree;
};

TEST_F(AETreeLogTest, OutlineHasFourSpacesPerLevelAndTextsAsTheyAre)
{
    const std::string path = m_directory.File("AETree.log");
    {
        AETreeLog log(path.c_str(), Support::LOG_TRACE);
        log.DumpToLog(m_tree.Get());
    }
    // The line break inside n4's text is written raw, so "next" starts at the margin and not under
    // its node.
    EXPECT_EQ("n1\n"
              "    n2 \"quoted\"\n"
              "        n4 back\\slash\nnext\n"
              "    n3 100%s%d\n",
              ReadTreeLog(path));
    // A second dump adds to the file.
    {
        AETreeLog log(path.c_str(), Support::LOG_TRACE);
        log.DumpToLog(Node({1}));
    }
    // Levels count from the node passed to DumpToLog: n3 has four spaces as a child of n1 in the
    // first dump and none as the root of the second.
    EXPECT_EQ("n1\n"
              "    n2 \"quoted\"\n"
              "        n4 back\\slash\nnext\n"
              "    n3 100%s%d\n"
              "n3 100%s%d\n",
              ReadTreeLog(path));
}

TEST_F(AETreeLogTest, GraphHasEachNodesEdgesThenItsChildrensWithQuotesBackslashesAndLineBreaksEscaped)
{
    {
        AEGraphVizLog graph(m_directory.Path(), varav_wstring("AETreePreOptimize.dot"));
        graph.DumpToLog(m_tree.Get());
    }
    const std::string n1 = GraphId(Node({}), "n1");
    // After C++ unescaping this is n2 \"quoted\", and the next one is n4 back\\slash\nnext, where
    // \n is two characters, a backslash and an n. Percent signs stay as they are.
    const std::string n2 = GraphId(Node({0}), "n2 \\\"quoted\\\"");
    const std::string n4 = GraphId(Node({0, 0}), "n4 back\\\\slash\\nnext");
    const std::string n3 = GraphId(Node({1}), "n3 100%s%d");
    // A node's label line follows the edge that leads to it, so the root n1 has no label line.
    // Both edges of n1 come before the edge from n2 to n4, so this is not a plain pre-order
    // listing. Labels hold the escaped text without the address.
    EXPECT_EQ("digraph query {\n"
              "\"" +
                  n1 + "\" -> \"" + n2 +
                  "\"\n"
                  "\"" +
                  n2 +
                  "\"[label = \"n2 \\\"quoted\\\"\"]\n"
                  "\"" +
                  n1 + "\" -> \"" + n3 +
                  "\"\n"
                  "\"" +
                  n3 +
                  "\"[label = \"n3 100%s%d\"]\n"
                  "\"" +
                  n2 + "\" -> \"" + n4 +
                  "\"\n"
                  "\"" +
                  n4 +
                  "\"[label = \"n4 back\\\\slash\\nnext\"]\n"
                  "}\n",
              ReadTreeLog(m_directory.File("AETreePreOptimize.dot")));
    struct stat status;
    ASSERT_EQ(0, stat(m_directory.File("AETreePreOptimize.dot").c_str(), &status));
    // Masking with 0777 drops the file type bits from st_mode and leaves the permissions, here
    // read and write for the owner alone.
    EXPECT_EQ(0600u, status.st_mode & 0777u);

    // A second dump replaces the first.
    {
        AEGraphVizLog graph(m_directory.Path(), varav_wstring("AETreePreOptimize.dot"));
        graph.DumpToLog(Node({1}));
    }
    // n3 is a leaf, and since labels come with edges, its graph has an empty body. Nothing of the
    // larger first graph is left, unlike the outline, which grows with each dump.
    EXPECT_EQ("digraph query {\n}\n", ReadTreeLog(m_directory.File("AETreePreOptimize.dot")));
}

TEST_F(AETreeLogTest, NodesWithEqualLogStringsAreToldApartAndNullChildrenLeftOut)
{
    AutoPtr<TestExpr> tree =
        MakeBinary("same", MakeLeaf("same"), MakeBinary("same", MakeLeaf("gone"), MakeLeaf("same")));
    // Taking the operand leaves a null child at index 0 and does not shift the other one, which is
    // why the deep node is still found at index 1 below.
    AutoPtr<TestExpr> gone = static_cast<TestBinary*>(tree->GetChild(1))->TakeLeftOperand();
    {
        AEGraphVizLog graph(m_directory.Path(), varav_wstring("g.dot"));
        graph.DumpToLog(tree.Get());
    }
    const std::string root = GraphId(tree.Get(), "same");
    const std::string left = GraphId(tree->GetChild(0), "same");
    const std::string right = GraphId(tree->GetChild(1), "same");
    const std::string deep = GraphId(tree->GetChild(1)->GetChild(1), "same");
    EXPECT_EQ("digraph query {\n"
              "\"" +
                  root + "\" -> \"" + left +
                  "\"\n"
                  "\"" +
                  left +
                  "\"[label = \"same\"]\n"
                  "\"" +
                  root + "\" -> \"" + right +
                  "\"\n"
                  "\"" +
                  right +
                  "\"[label = \"same\"]\n"
                  "\"" +
                  right + "\" -> \"" + deep +
                  "\"\n"
                  "\"" +
                  deep +
                  "\"[label = \"same\"]\n"
                  "}\n",
              ReadTreeLog(m_directory.File("g.dot")));
    const std::string path = m_directory.File("AETree.log");
    {
        AETreeLog log(path.c_str(), Support::LOG_TRACE);
        log.DumpToLog(tree.Get());
    }
    // The null child gives no blank line in the outline either.
    EXPECT_EQ("same\n    same\n    same\n        same\n", ReadTreeLog(path));
}

TEST_F(AETreeLogTest, NothingIsWrittenBelowTraceOrWhenTheFlagsDoNotAsk)
{
    struct Case
    {
        const char* m_name;
        const char* m_logLevel;
        bool m_hasLogPath;
        uint32_t m_flags;
        bool m_writesText;
        bool m_writesGraph;
    };
    // The flag of the stage is needed for either file, and AE_TREE_LOG_GRAPHVIZ adds the graph to
    // the outline. "another stage asked" has the graph flag but not the pre-optimize flag, and so
    // gets neither file.
    const Case kCases[] = {
        {"flags 0", "TRACE", true, 0, false, false},
        {"another stage asked", "TRACE", true, AE_TREE_LOG_POST_OPTIMIZE | AE_TREE_LOG_GRAPHVIZ, false,
         false},
        {"debug level", "DEBUG", true, AE_TREE_LOG_PRE_OPTIMIZE | AE_TREE_LOG_GRAPHVIZ, false, false},
        {"logging off", "", true, AE_TREE_LOG_PRE_OPTIMIZE | AE_TREE_LOG_GRAPHVIZ, false, false},
        {"text only", "TRACE", true, AE_TREE_LOG_PRE_OPTIMIZE, true, false},
        {"text and graph", "TRACE", true, AE_TREE_LOG_PRE_OPTIMIZE | AE_TREE_LOG_GRAPHVIZ, true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Each case needs its own folder: a file left by an earlier case would break the checks
        // that nothing was written.
        VaravTest::TempDirectory directory;
        VaravSettingReader::SetLogLevel(c.m_logLevel);
        VaravSettingReader::SetLogPath(c.m_hasLogPath ? directory.Path() : "");
        AETreeLog::DumpStage(c.m_flags, AE_TREE_LOG_PRE_OPTIMIZE,
                             "Pre-Optimize ====", varav_wstring("AETreePreOptimize.dot"), m_tree.Get());
        EXPECT_EQ(c.m_writesText, TreeLogExists(directory.File("AETree.log")));
        EXPECT_EQ(c.m_writesGraph, TreeLogExists(directory.File("AETreePreOptimize.dot")));
        if (c.m_writesText)
        {
            const std::string text = ReadTreeLog(directory.File("AETree.log"));
            // The text is searched and not compared as a whole, so other lines in the file are
            // allowed. The line break before n1 in the second search shows that the root starts a
            // line without indentation.
            EXPECT_NE(std::string::npos, text.find("Pre-Optimize ====\n"));
            EXPECT_NE(std::string::npos, text.find("\nn1\n    n2 \"quoted\"\n"));
        }
    }
    // The level given to the constructor counts as well: with LOG_DEBUG the dump does not even
    // create the file.
    AETreeLog log(m_directory.File("below.log").c_str(), Support::LOG_DEBUG);
    log.DumpToLog(m_tree.Get());
    EXPECT_FALSE(TreeLogExists(m_directory.File("below.log")));
}

TEST_F(AETreeLogTest, AGraphIsNeverWrittenOutsideAConfiguredLogFolder)
{
    // Without a log folder the current directory is not used.
    VaravSettingReader::SetLogLevel("TRACE");
    VaravSettingReader::SetLogPath("");
    // The level is TRACE here, so the level alone does not enable the graph.
    EXPECT_FALSE(AEGraphVizLog::IsEnabled());
    EXPECT_EQ("CannotOpenFile",
              CatchThrownError([] { AEGraphVizLog(varav_wstring("AETreePostOptimize.dot")); }).m_key);
    // A name with a folder in it is refused.
    for (const char* name : {"../escape.dot", "sub/x.dot", "..", ""})
    {
        SCOPED_TRACE(name);
        // The constructor itself throws, before any dump. ".." and the empty name contain no
        // separator and are still refused.
        EXPECT_EQ("InvalidArgument",
                  CatchThrownError([&] { AEGraphVizLog(m_directory.Path(), varav_wstring(name)); }).m_key);
    }
}

TEST_F(AETreeLogTest, NoGraphIsWrittenThroughALinkOrIntoAnotherFile)
{
    VaravTest::TempDirectory elsewhere;
    elsewhere.WriteFile("target", "keep me\n");
    const std::string target = elsewhere.File("target");
    ASSERT_EQ(0, symlink(target.c_str(), m_directory.File("AETreePostOptimize.dot").c_str()));
    const ThrownError linked =
        CatchThrownError([&] { AEGraphVizLog(m_directory.Path(), varav_wstring("AETreePostOptimize.dot")); });
    EXPECT_EQ("CannotOpenFile", linked.m_key);
    // The unchanged content shows that the refusal comes before the file is emptied.
    EXPECT_EQ("keep me\n", ReadTreeLog(target));

    // A second name of another file.
    ASSERT_EQ(0, link(target.c_str(), m_directory.File("AETreePostReOrder.dot").c_str()));
    // A hard link looks like a regular file to lstat, so refusing symbolic links would not catch
    // it. Creating one needs both temporary folders on the same file system.
    EXPECT_EQ(
        "CannotOpenFile",
        CatchThrownError([&] { AEGraphVizLog(m_directory.Path(), varav_wstring("AETreePostReOrder.dot")); })
            .m_key);
    EXPECT_EQ("keep me\n", ReadTreeLog(target));

    // Through DumpStage as well, with the folder configured.
    VaravSettingReader::SetLogLevel("TRACE");
    VaravSettingReader::SetLogPath(m_directory.Path());
    // DumpStage lets the exception of the graph writer reach its caller.
    EXPECT_EQ("CannotOpenFile", CatchThrownError(
                                    [&]
                                    {
                                        AETreeLog::DumpStage(AE_TREE_LOG_POST_OPTIMIZE | AE_TREE_LOG_GRAPHVIZ,
                                                             AE_TREE_LOG_POST_OPTIMIZE, "Post-Optimize",
                                                             varav_wstring("AETreePostOptimize.dot"),
                                                             m_tree.Get());
                                    })
                                    .m_key);
    EXPECT_EQ("keep me\n", ReadTreeLog(target));
}

TEST_F(AETreeLogTest, AGraphFileIsTheOwnersAloneAndOneDumpAtATimeWritesIt)
{
    const std::string path = m_directory.File("AETreePostPassdown.dot");
    m_directory.WriteFile("AETreePostPassdown.dot", "an earlier dump that others could read\n");
    // The mode is set explicitly, so that the starting point does not depend on the umask of the
    // process.
    ASSERT_EQ(0, chmod(path.c_str(), 0644));
    std::atomic<bool> isSecondDone(false);
    // Declared outside the block because the join must come after first is destroyed; joining
    // inside it would wait forever for a thread that itself waits for first.
    std::thread second;
    {
        AEGraphVizLog first(m_directory.Path(), varav_wstring("AETreePostPassdown.dot"));
        struct stat status;
        ASSERT_EQ(0, stat(path.c_str(), &status));
        // The constructor alone has already narrowed the mode of the existing file from 0644 to
        // 0600.
        EXPECT_EQ(0600u, status.st_mode & 0777u);
        first.LogLine("first");
        second = std::thread(
            [&]
            {
                AEGraphVizLog other(m_directory.Path(), varav_wstring("AETreePostPassdown.dot"));
                other.LogLine("second");
                isSecondDone = true;
            });
        // Gives the second thread time to reach its constructor. A thread that starts later than
        // this cannot make the test fail, it only makes the check weaker.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The second dump waits for the first, and has not emptied the file under it.
        EXPECT_FALSE(isSecondDone);
        first.LogLine("first again");
        // Read while first is still open, so each line has to reach the file without waiting for
        // the destructor.
        EXPECT_EQ("first\nfirst again\n", ReadTreeLog(path));
    }
    second.join();
    EXPECT_TRUE(isSecondDone);
    // After the join the other log is destroyed too. Its file holds its own line alone, so it
    // emptied the file once its turn came.
    EXPECT_EQ("second\n", ReadTreeLog(path));
}

} // namespace
} // namespace Tests
} // namespace Varav
