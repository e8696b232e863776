// Execution trees built by hand over the seeded test store, opened in-process through its SQL
// engine: table leaves over the seed's tables, the rows of any relational node read as text
// (long values in pieces), and the expected rows of a record of the SQL corpus, which the corpus's
// SQLite check verifies, to compare them with.
//
// A record is found by the comment "# tree: <name>" on the line before it. Values are written
// as the corpus writes them: the record's letter per column (I integer, R number with three
// decimals, T text, B upper-case hex), NULL for SQL NULL and (empty) for an empty value.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETTREEFIXTURE_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETTREEFIXTURE_H

#include "AETree/AEStoreTables.h"
#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "TestStoreTableKnobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{

typedef std::vector<std::string> ETTextRow;

// One query record of a corpus file.
struct ETCorpusRecord
{
    std::string name;
    // One letter per column.
    std::string letters;
    // nosort, rowsort or valuesort.
    std::string sortMode;
    std::string sql;
    // The expected values, row after row.
    std::vector<std::string> values;

    // The values cut into rows of the letters' width.
    std::vector<ETTextRow> Rows() const;
};

// The file of Tests/SQLEngine/Corpus/ (a name such as "ExecutionTrees.test").
std::string ETCorpusPath(const std::string& in_file);

// The query record named in_name of the corpus file; fails the test (and returns an empty
// record) when there is none.
ETCorpusRecord ETReadCorpusRecord(const std::string& in_file, const std::string& in_name);

// The current row's value of the column as text of the letter, read in pieces of at most
// in_chunk bytes (-1: whole at once). Fails the test when a piece that is said to leave more
// brings nothing.
std::string ETReadValue(SQLEngine::ETRelationalExpr* in_node, uint16_t in_column, char in_letter,
                        int32_t in_chunk = -1);

// The rows the node gives from where it stands until a move fails; one letter per column.
std::vector<ETTextRow> ETReadRows(SQLEngine::ETRelationalExpr* in_node, const std::string& in_letters,
                                  int32_t in_chunk = -1);

// Opens the node forward-only, reads all its rows and closes it.
std::vector<ETTextRow> ETRunTree(SQLEngine::ETRelationalExpr* in_node, const std::string& in_letters,
                                 int32_t in_chunk = -1);

// Moves the node to its next row.
bool ETMoveNext(SQLEngine::ETRelationalExpr* in_node);

// The rows as the record lists them: the same multiset for rowsort and valuesort records, the same
// sequence for nosort ones.
void ETExpectRecordRows(const std::vector<ETTextRow>& in_actual, const ETCorpusRecord& in_expected);

// The same multiset of rows, and the key columns (in_keys, 0-based) in the record's sequence:
// the check of an ORDER BY whose sort need not be stable.
void ETExpectKeySequence(const std::vector<ETTextRow>& in_actual, const ETCorpusRecord& in_expected,
                         const std::vector<size_t>& in_keys);

// Rows as one text for failure messages: values joined by "|", one row a line.
std::string ETRowsText(const std::vector<ETTextRow>& in_rows);

// For the life of the object: a memory budget of the given strategy and limit, and swap files in
// a private temporary directory. The process's own budget and swap directory come back after.
class ETSpillScope
{
public:
    // in_limitMiB: the budget in MiB ("MemoryManagerMemoryLimit"); in_strategy as
    // "MemoryManagerStrategy" (2: swap with a bounded number of resident blocks).
    ETSpillScope(uint16_t in_strategy, uint64_t in_limitMiB);
    ~ETSpillScope();

    // The names of the files in the swap directory now.
    std::vector<std::string> SwapFiles() const;

    const std::string& Directory() const { return m_directory.Path(); }

private:
    ScopedTestSettings m_settings;
    VaravTest::TempDirectory m_directory;
};

class ETTreeFixture : public ::testing::Test
{
protected:
    // in_seed: a seed of Tests/SQLEngine/Corpus/Seeds/, or the absolute path of a seed file.
    explicit ETTreeFixture(const std::string& in_seed = "Store.seed",
                           const std::map<std::string, std::string>& in_settings = {});

    // The store's table opened read-only, every column marked as needed, with the knobs given.
    Support::SharedPtr<SQLEngine::DSIExtResultSet>
    ResultSet(const char* in_schema, const char* in_table,
              const TestStore::TestStoreTableKnobs& in_knobs = {});

    // A table leaf over ResultSet(in_schema, in_table, in_knobs).
    Support::AutoPtr<SQLEngine::ETRelationalExpr> Table(const char* in_schema, const char* in_table,
                                                        bool in_isOuterJoin = false,
                                                        const TestStore::TestStoreTableKnobs& in_knobs = {});

    // The process's settings (the memory manager and the swap files read them), first.
    ScopedTestSettings m_settings;
    AEStoreTest::StoreEngine m_store;
};

} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav

#endif
