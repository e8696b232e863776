/*
 * Checks the sources that list catalogs, schemas, catalog and schema pairs, and tables. They draw
 * their names from a helper that holds a fixed list, so the expected rows can be read off that
 * list. The three shorter lists drop repeats and keep the order of first appearance. Restrictions
 * are compared without regard to case, while repeats are told apart exactly. For tables, filters
 * passed down before the walk are asked after the restrictions.
 */
#include "DSIExt/EngineTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtCatalogSchemasOnlyMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtCatalogsOnlyMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtSchemasOnlyMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtTablesMetadataSource.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The procedure list stays empty, as these sources report nothing about procedures.
AutoPtr<DSIExtMetadataHelper> TableHelper(const std::vector<_Identifier>& in_tables)
{
    return AutoPtr<DSIExtMetadataHelper>(new ListHelper(in_tables, {}));
}

// All rows of one tag as text, in order.
std::vector<std::string> ColumnValues(DSIMetadataSource& in_source, int in_tag)
{
    // Walks the source to its end, so a caller gets the values once; a Move() afterwards is
    // expected to return false.
    std::vector<std::string> values;
    while (in_source.Move(DSI_DIR_NEXT, 0))
    {
        values.push_back(TextOf(in_source, in_tag));
    }
    return values;
}

// Takes the tag as an int, the form in which RestrictionCase holds it, and casts it back for the
// map key.
DSIMetadataRestrictions RestrictTo(int in_tag, const char* in_value)
{
    DSIMetadataRestrictions restrictions;
    restrictions[static_cast<DSIOutputMetadataColumnTag>(in_tag)] = varav_wstring(in_value);
    return restrictions;
}

// Records the values it judged, in order, in a shared log; passes those not in m_rejected.
class RecordingFilter : public DSIMetadataFilter
{
public:
    // The log is borrowed, not owned, and has to outlive the filter. Several filters share one
    // log, which is how the order between them becomes visible.
    RecordingFilter(DSIOutputMetadataColumnTag in_tag, std::vector<std::string>* io_log)
        : DSIMetadataFilter(in_tag), m_cell(-9), m_log(io_log)
    {
    }

    // Judges the value that the source has put into the cell from GetSqlData(). It is logged
    // before the verdict, so a rejected value appears in the log too.
    bool Filter() override
    {
        const std::string value = m_cell.Text();
        m_log->push_back(std::to_string(GetTag()) + ":" + value);
        return value != m_rejected;
    }
    SqlData* GetSqlData() override { return m_cell.Get(); }
    void LogFilter(ILogger*) override {}
    void Accept(DSIMetadataRestrictionGenerator&) const override {}

    // Set by the test before the filter is handed over; while it is unset, non-empty values pass.
    std::string m_rejected;

private:
    Cell m_cell;
    std::vector<std::string>* m_log;
};

// The connection, statement and engine depend on one another in that order, which is also their
// order of declaration and so of construction.
class DSIExtTablesMetadataSourceTest : public ::testing::Test
{
protected:
    DSIExtTablesMetadataSourceTest() : m_statement(&m_connection), m_engine(&m_statement) {}

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
};

// The second "A" is dropped although "B" stands between the two, so repeats are found across the
// whole list and not just next to each other. "a" is a catalog of its own because the comparison
// is exact.
TEST_F(DSIExtTablesMetadataSourceTest, CatalogListReportsEachCatalogOnceExactly)
{
    DSIMetadataRestrictions none;
    DSIExtCatalogsOnlyMetadataSource source(
        none, TableHelper({Id("A", "s", "t1"), Id("B", "s", "t2"), Id("A", "s", "t3"), Id("a", "s", "t4")}));
    EXPECT_EQ(std::vector<std::string>({"A", "B", "a"}), ColumnValues(source, TAG_TABLE_CAT));
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
}

// Two tables with a null catalog count as repeats of one value and give a single null row.
TEST_F(DSIExtTablesMetadataSourceTest, TablesWithoutCatalogGiveOneNullCatalog)
{
    DSIMetadataRestrictions none;
    DSIExtCatalogsOnlyMetadataSource source(none,
                                            TableHelper({Id(nullptr, "s", "t1"), Id(nullptr, "s", "t2")}));
    EXPECT_EQ(std::vector<std::string>({"<NULL>"}), ColumnValues(source, TAG_TABLE_CAT));
}

// "one" also matches "ONE", so y comes first from there, then x, and the second y is a repeat. The
// x under "two" is left out before repeats are considered; otherwise x would come first.
TEST_F(DSIExtTablesMetadataSourceTest, SchemaListKeepsToTheRestrictedCatalog)
{
    DSIExtSchemasOnlyMetadataSource source(
        RestrictTo(TAG_TABLE_CAT, "one"),
        TableHelper({Id("two", "x", "t"), Id("ONE", "y", "t"), Id("one", "x", "t"), Id("one", "y", "u")}));
    EXPECT_EQ(std::vector<std::string>({"y", "x"}), ColumnValues(source, TAG_TABLE_SCHEM));

    // Without a catalog restriction a schema name found in two catalogs is still listed once.
    DSIMetadataRestrictions none;
    DSIExtSchemasOnlyMetadataSource all(none, TableHelper({Id("c1", "x", "t"), Id("c2", "x", "t")}));
    EXPECT_EQ(std::vector<std::string>({"x"}), ColumnValues(all, TAG_TABLE_SCHEM));
}

// A repeat needs both parts to be equal: x is listed under c1 and again under c2, but the second
// c1.x is dropped.
TEST_F(DSIExtTablesMetadataSourceTest, CatalogAndSchemaPairsAreReportedOnce)
{
    DSIMetadataRestrictions none;
    DSIExtCatalogSchemasOnlyMetadataSource source(
        none, TableHelper({Id("c1", "x", "t"), Id("c2", "x", "t"), Id("c1", "x", "u"), Id("c1", "y", "t")}));
    std::vector<std::string> pairs;
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        pairs.push_back(TextOf(source, TAG_TABLE_CAT) + "." + TextOf(source, TAG_TABLE_SCHEM));
    }
    EXPECT_EQ(std::vector<std::string>({"c1.x", "c2.x", "c1.y"}), pairs);
}

// One restriction, given as tag and value, and the tables that should remain from the list in the
// test.
struct RestrictionCase
{
    const char* m_name;
    int m_tag;
    const char* m_value;
    std::vector<std::string> m_tables;
};

// The list holds both an empty catalog, t4, and a null one, t3. Restricting to an empty catalog
// finds t4 alone, yet t3 is still found by its name.
const RestrictionCase kRestrictionCases[] = {
    {"catalog without regard to case", TAG_TABLE_CAT, "a", {"t1", "t2"}},
    {"empty catalog is not a missing one", TAG_TABLE_CAT, "", {"t4"}},
    {"schema", TAG_TABLE_SCHEM, "S2", {"t2"}},
    {"name", TAG_TABLE_NAME, "T3", {"t3"}},
};

TEST_F(DSIExtTablesMetadataSourceTest, RestrictionsIgnoreCaseAndNeverMatchAMissingName)
{
    for (const RestrictionCase& c : kRestrictionCases)
    {
        SCOPED_TRACE(c.m_name);
        DSIExtTablesMetadataSource source(RestrictTo(c.m_tag, c.m_value),
                                          TableHelper({Id("A", "s1", "t1"), Id("a", "s2", "t2"),
                                                       Id(nullptr, "s3", "t3"), Id("", "s4", "t4")}),
                                          &m_engine);
        EXPECT_EQ(c.m_tables, ColumnValues(source, TAG_TABLE_NAME));
    }
}

// The filters are handed over in the order type, name, schema, catalog, and the log shows them
// asked as catalog, schema, name. The type filter is not taken.
TEST_F(DSIExtTablesMetadataSourceTest, TakesOnlyNameFiltersAndAsksThemInColumnOrder)
{
    // Declared before the source, so it is destroyed after it and the filters can refer to it for
    // their whole life.
    std::vector<std::string> log;
    std::vector<DSIMetadataFilter*> filters;
    filters.push_back(new RecordingFilter(TAG_TABLE_TYPE, &log));
    filters.push_back(new RecordingFilter(TAG_TABLE_NAME, &log));
    RecordingFilter* schema = new RecordingFilter(TAG_TABLE_SCHEM, &log);
    schema->m_rejected = "s2";
    filters.push_back(schema);
    filters.push_back(new RecordingFilter(TAG_TABLE_CAT, &log));
    DSIExtTablesMetadataSource source(
        RestrictTo(TAG_TABLE_NAME, "T1"),
        TableHelper({Id("c", "s1", "t1"), Id("c", "s2", "t1"), Id("c", "s1", "t9")}), &m_engine);
    // Takes the accepted filters out of the vector and leaves the refused one behind. It has to
    // come before the first Move() for the filters to judge all rows.
    source.PassdownFilters(filters);
    ASSERT_EQ(1u, filters.size());
    EXPECT_EQ(TAG_TABLE_TYPE, filters[0]->GetTag());
    EXPECT_EQ(std::vector<std::string>({"t1"}), ColumnValues(source, TAG_TABLE_NAME));
    // t9 failed the restriction before any filter was asked; s2 stopped before the name.
    EXPECT_EQ(std::vector<std::string>({"0:c", "1:s1", "2:t1", "0:c", "1:s2"}), log);
    // The refused filter still belongs to the test; those taken by the source are not deleted
    // here.
    delete filters[0];
}

// The helper supplies names alone, so the type is the fixed text "TABLE" and the remarks are null.
TEST_F(DSIExtTablesMetadataSourceTest, EveryTableIsOfTypeTableWithNullRemarks)
{
    DSIMetadataRestrictions none;
    DSIExtTablesMetadataSource source(none, TableHelper({Id("c", "s", "t")}), &m_engine);
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("TABLE", TextOf(source, TAG_TABLE_TYPE));
    EXPECT_EQ("<NULL>", TextOf(source, TAG_REMARKS));
    EXPECT_EQ("c", TextOf(source, TAG_TABLE_CAT));
    EXPECT_EQ("s", TextOf(source, TAG_TABLE_SCHEM));
}

TEST_F(DSIExtTablesMetadataSourceTest, WrongTagsDirectionsAndArgumentsAreRefused)
{
    DSIMetadataRestrictions none;
    DSIExtCatalogsOnlyMetadataSource source(none, TableHelper({Id("c", "s", "t")}));
    // Puts the source on a row, so that the error below is about the tag and not about a missing
    // row.
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    Cell cell(-9);
    // The 2 is the number of TAG_TABLE_NAME, the same one that appears as "2:t1" in the filter log
    // above. A catalog list has no such column.
    EXPECT_DSI_ERROR(source.GetMetadata(TAG_TABLE_NAME, cell.Get(), 0, -1), "InvalidColumnNum", "2");
    EXPECT_DSI_ERROR(source.Move(DSI_DIR_LAST, 0), "ResultSetTraverseDirNotSupported", "1");
    // The constructors refuse a null helper here and a null engine below, so neither mistake waits
    // for the first Move().
    EXPECT_EQ("InvalidArgument",
              CatchError([&] { DSIExtCatalogsOnlyMetadataSource bad(none, AutoPtr<DSIExtMetadataHelper>()); })
                  .m_key);
    EXPECT_EQ("InvalidArgument",
              CatchError([&] { DSIExtTablesMetadataSource bad(none, TableHelper({}), nullptr); }).m_key);
}

} // namespace
