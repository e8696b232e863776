/*
 * Checks the primary key and index statistics rows reported for one fake table. The fixture's open
 * callback hands out the table for the name "t" and a null pointer otherwise, so a test shapes the
 * rows by adding indexes or a row count before it walks the source. Restrictions pick the table
 * and, for statistics, which indexes count. The tests fix the order of the rows, the nulls in them
 * and the values at the limits.
 */
#include "DSIExt/EngineTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtPrimaryKeysMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtStatisticsMetadataSource.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Keeps a shared pointer to the table, so a test can still change the table that the engine hands
// out.
class DSIExtStatisticsMetadataSourceTest : public ::testing::Test
{
protected:
    DSIExtStatisticsMetadataSourceTest() : m_statement(&m_connection), m_engine(&m_statement)
    {
        // The callback captures this and reads m_table when a table is opened, not now. That is
        // why m_table may be assigned after it, and why a test can replace the table between two
        // sources.
        m_engine.m_openTable = [this](const varav_wstring&, const varav_wstring&,
                                      const varav_wstring& in_name) {
            return ("t" == in_name.GetAsUTF8()) ? SharedPtr<DSIExtResultSet>(m_table)
                                                : SharedPtr<DSIExtResultSet>();
        };
        m_table = new FakeTable("cat", "sch", "t", {4, 12, 8, 4});
    }

    // Sets the table name under both tags, so the same restrictions serve the statistics and the
    // primary key source. A null in_unique leaves TAG_UNIQUE out altogether, which is a case of
    // its own in kUniqueCases.
    DSIMetadataRestrictions Restrictions(const char* in_unique = nullptr)
    {
        DSIMetadataRestrictions restrictions;
        restrictions[TAG_TABLE_NAME] = varav_wstring(L"t");
        restrictions[TAG_PKTABLE_NAME] = varav_wstring(L"t");
        if (nullptr != in_unique)
        {
            restrictions[TAG_UNIQUE] = varav_wstring(in_unique);
        }
        return restrictions;
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
    SharedPtr<FakeTable> m_table;
};

// The key is declared on columns 3 and 0, so c3 has sequence 1 and c0 sequence 2: the order of the
// key counts, not that of the table. The other index must add no rows.
TEST_F(DSIExtStatisticsMetadataSourceTest, PrimaryKeyColumnsComeInKeyOrder)
{
    m_table->AddIndex("ix", {2}, false, false);
    m_table->AddIndex("PK1", {3, 0}, true, true);
    DSIExtPrimaryKeysMetadataSource source(Restrictions(), &m_engine);
    std::vector<std::string> rows;
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        rows.push_back(TextOf(source, TAG_PKTABLE_CAT) + "." + TextOf(source, TAG_PKTABLE_NAME) + "." +
                       TextOf(source, TAG_PKCOLUMN_NAME) + ":" + TextOf(source, TAG_PK_NAME) + ":" +
                       std::to_string(ShortOf(source, TAG_KEY_SEQ)));
    }
    EXPECT_EQ(std::vector<std::string>({"cat.t.c3:PK1:1", "cat.t.c0:PK1:2"}), rows);
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
}

TEST_F(DSIExtStatisticsMetadataSourceTest, NoKeyRowsWithoutATableNameOrAKey)
{
    // Unique but not primary, which is not enough to be reported as a key.
    m_table->AddIndex("ix", {2}, true, false);
    DSIExtPrimaryKeysMetadataSource withoutKey(Restrictions(), &m_engine);
    EXPECT_FALSE(withoutKey.Move(DSI_DIR_NEXT, 0));
    DSIMetadataRestrictions none;
    // Taken after the first source has done its work, so the comparison below shows that a source
    // without a table name opens no table at all.
    const int opens = m_engine.m_opens;
    DSIExtPrimaryKeysMetadataSource withoutName(none, &m_engine);
    EXPECT_FALSE(withoutName.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(opens, m_engine.m_opens);
    EXPECT_EQ("InvalidArgument",
              CatchError([&] { DSIExtPrimaryKeysMetadataSource bad(none, nullptr); }).m_key);
}

// A uniqueness argument, null for none, and the rows it should give as
// index.column:non-unique:ordinal.
struct UniqueCase
{
    const char* m_argument;
    std::vector<std::string> m_rows;
};

// "0" keeps the unique indexes and so drops n1; "1" and no argument keep all three. Indexes appear
// in the order they were added, and the ordinal starts at 1 in each: u2 gives c1 as 1 and c2 as 2.
const UniqueCase kUniqueCases[] = {
    {"0", {"u1.c0:0:1", "u2.c1:0:1", "u2.c2:0:2"}},
    {"1", {"u1.c0:0:1", "n1.c3:1:1", "u2.c1:0:1", "u2.c2:0:2"}},
    {nullptr, {"u1.c0:0:1", "n1.c3:1:1", "u2.c1:0:1", "u2.c2:0:2"}},
};

TEST_F(DSIExtStatisticsMetadataSourceTest, UniquenessArgumentChoosesTheIndexes)
{
    m_table->AddIndex("u1", {0}, true, false);
    m_table->AddIndex("n1", {3}, false, false);
    m_table->AddIndex("u2", {1, 2}, true, false);
    for (const UniqueCase& c : kUniqueCases)
    {
        // The null argument needs a text of its own for the trace.
        SCOPED_TRACE(nullptr == c.m_argument ? "none" : c.m_argument);
        DSIExtStatisticsMetadataSource source(Restrictions(c.m_argument), &m_engine);
        std::vector<std::string> rows;
        while (source.Move(DSI_DIR_NEXT, 0))
        {
            rows.push_back(TextOf(source, TAG_INDEX_NAME) + "." + TextOf(source, TAG_COLUMN_NAME) + ":" +
                           std::to_string(ShortOf(source, TAG_NON_UNIQUE)) + ":" +
                           std::to_string(ShortOf(source, TAG_ORDINAL_POSITION)));
        }
        EXPECT_EQ(c.m_rows, rows);
        EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
    }
    // A value other than those in the table is refused on construction, before any Move().
    EXPECT_TRUE(
        CatchError([&] { DSIExtStatisticsMetadataSource bad(Restrictions("x"), &m_engine); }).m_thrown);
}

// With a known row count, a row of type 0 about the table itself precedes the index rows. It
// carries the count and has null index fields, while the index row after it has a null
// cardinality.
TEST_F(DSIExtStatisticsMetadataSourceTest, TableStatisticsRowComesFirstWhenTheCountIsKnown)
{
    m_table->AddIndex("u1", {0}, true, false);
    m_table->m_hasRowCount = true;
    m_table->m_rowCount = 42;
    DSIExtStatisticsMetadataSource source(Restrictions(), &m_engine);
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0, ShortOf(source, TAG_TYPE));
    EXPECT_EQ(42, IntOf(source, TAG_CARDINALITY));
    EXPECT_EQ("<NULL>", TextOf(source, TAG_COLUMN_NAME));
    EXPECT_EQ("<NULL>", TextOf(source, TAG_INDEX_NAME));
    EXPECT_EQ(-999, ShortOf(source, TAG_NON_UNIQUE));
    EXPECT_EQ("t", TextOf(source, TAG_TABLE_NAME));
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("c0", TextOf(source, TAG_COLUMN_NAME));
    EXPECT_EQ(DSIEXT_INDEX_OTHER, ShortOf(source, TAG_TYPE));
    EXPECT_EQ(-999, IntOf(source, TAG_CARDINALITY));
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
}

// The count is 4294967296 + 5. Cut to 32 bits it would read as 5, a believable but wrong number,
// so the source has to report 2147483647 instead.
TEST_F(DSIExtStatisticsMetadataSourceTest, CardinalityBeyondTheColumnIsHeldAtItsLargest)
{
    m_table->m_hasRowCount = true;
    // The 1 is widened before the shift, because shifting a 32-bit value by 32 is undefined.
    m_table->m_rowCount = (uint64_t(1) << 32) + 5;
    DSIExtStatisticsMetadataSource source(Restrictions(), &m_engine);
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), IntOf(source, TAG_CARDINALITY));
}

struct OrderCase
{
    ColumnSortOrder m_order;
    const char* m_text;
};

// An index column without a sort order gives null, not an empty text.
const OrderCase kOrderCases[] = {{SORT_ASCENDING, "A"}, {SORT_DESCENDING, "D"}, {SORT_NONE, "<NULL>"}};

TEST_F(DSIExtStatisticsMetadataSourceTest, SortOrderIsOneCharacterInTheColumnsEncoding)
{
    for (const OrderCase& c : kOrderCases)
    {
        SCOPED_TRACE(c.m_text);
        // A new table for each case, since adding to the old one would leave the earlier index as
        // the first row.
        m_table = new FakeTable("cat", "sch", "t", {4});
        m_table->AddIndex("ix", {0}, false, false, c.m_order);
        DSIExtStatisticsMetadataSource source(Restrictions(), &m_engine);
        ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
        Cell narrow(1);
        source.GetMetadata(TAG_ASC_OR_DESC, narrow.Get(), 0, -1);
        EXPECT_EQ(c.m_text, narrow.Text());
        // SORT_NONE leaves the cell null, and then there is no length to check.
        if (!narrow.IsNull())
        {
            EXPECT_EQ(1u, narrow.Get()->GetLength());
        }
        // Reading the same tag a second time on the same row gives the same answer.
        EXPECT_EQ(c.m_text, TextOf(source, TAG_ASC_OR_DESC));
    }
}

TEST_F(DSIExtStatisticsMetadataSourceTest, MissingTableGivesNoRows)
{
    // Built by hand because Restrictions() sets the name "t"; for "nope" the callback returns a
    // null table, which must give an empty result and not an error.
    DSIMetadataRestrictions restrictions;
    restrictions[TAG_TABLE_NAME] = varav_wstring(L"nope");
    DSIExtStatisticsMetadataSource source(restrictions, &m_engine);
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
    Cell cell(-9);
    // Going backwards is an error even when the source has no rows.
    EXPECT_DSI_ERROR(source.Move(DSI_DIR_PRIOR, 0), "ResultSetTraverseDirNotSupported", "3");
}

} // namespace
