/*
 * Checks how columns are described, looked up and owned on the client side of the DSI layer.
 * MakeColumn builds a column from metadata and a SQL type, and the tests hand the raw pointer to
 * an owning list or an AutoPtr. The fixture's list holds a, b and c, and views select from it by
 * index. Refusals are checked through ErrorException, either with CatchError and EXPECT_DSI_ERROR,
 * which compare key and parameters, or with EXPECT_THROW alone. The default collation is state
 * shared by new metadata, so the test that replaces it has to put the old one back.
 */
#include "DSI/Client/DSIColumn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIColumnsView.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/DSIBinaryCollation.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "CaughtError.h"
#include "FakeDriver.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

// The column is returned as a raw pointer that the caller must take over, by adding it to an
// owning list or wrapping it in an AutoPtr.
DSIResultSetColumn* MakeColumn(const char* in_name, int16_t in_sqlType = SQL_INTEGER)
{
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_name = varav_wstring(in_name);
    // Fresh metadata starts with m_unnamed true and setting m_name is a plain field assignment, so
    // the flag has to be cleared by hand for IsUnnamed to answer false.
    metadata->m_unnamed = false;
    return new DSIResultSetColumn(
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, false),
        std::move(metadata));
}

varav_wstring NameOf(IColumn* in_column)
{
    varav_wstring name;
    in_column->GetName(name);
    return name;
}

// Three owned columns a, b, c.
class ColumnsTest : public ::testing::Test
{
protected:
    // The indexes are a = 0, b = 1 and c = 2, which the expectations below count on; b alone is
    // VARCHAR.
    ColumnsTest()
    {
        m_columns.AddColumn(MakeColumn("a"));
        m_columns.AddColumn(MakeColumn("b", SQL_VARCHAR));
        m_columns.AddColumn(MakeColumn("c"));
    }

    DSIResultSetColumns m_columns;
};

// Behaves just like its base class; the tests tell its instances from the default collation by
// address.
class ShowCollation : public DSIBinaryCollation
{
};

} // namespace

TEST(DSIColumnMetadataTest, FreshMetadataHoldsTheDefaultsAndTheDefaultCollation)
{
    DSIColumnMetadata metadata;
    EXPECT_TRUE(metadata.m_label.IsNull());
    EXPECT_EQ(varav_wstring(""), metadata.m_name);
    // An empty name and a null one are different states: the name starts empty but not null, while
    // the label starts null.
    EXPECT_FALSE(metadata.m_name.IsNull());
    EXPECT_EQ(varav_wstring(""), metadata.m_catalogName);
    EXPECT_EQ(2, metadata.m_nullable);
    EXPECT_EQ(3, metadata.m_searchable);
    EXPECT_EQ(0, metadata.m_updatable);
    EXPECT_EQ(2, metadata.m_collatingCoercibility);
    EXPECT_TRUE(metadata.m_unnamed);
    EXPECT_TRUE(metadata.m_sortable);
    // The addresses are compared, so new metadata must share the one default collation object
    // instead of holding an equal copy.
    EXPECT_EQ(DSIColumnMetadata::GetDefaultCollation().Get(), metadata.m_collation.Get());
    EXPECT_TRUE(DSIBinaryCollation().IsEqual(*metadata.m_collation));

    SharedPtr<ICollation> own(new ShowCollation());
    EXPECT_EQ(own.Get(), DSIColumnMetadata(own).m_collation.Get());
}

// The default collation is static, so it outlives this test. The checks use EXPECT, which carries
// on after a failure, so the previous collation is put back even when the replacement check fails.
TEST(DSIColumnMetadataTest, ReplacedDefaultCollationServesNewMetadata)
{
    SharedPtr<ICollation> previous = DSIColumnMetadata::GetDefaultCollation();
    SharedPtr<ICollation> replacement(new ShowCollation());
    DSIColumnMetadata::SetDefaultCollation(replacement);
    EXPECT_EQ(replacement.Get(), DSIColumnMetadata().m_collation.Get());
    DSIColumnMetadata::SetDefaultCollation(previous);
    EXPECT_EQ(previous.Get(), DSIColumnMetadata().m_collation.Get());
}

TEST(DSIColumnTest, ColumnAnswersFromItsMetadata)
{
    AutoPtr<IColumn> column(MakeColumn("price", SQL_VARCHAR));
    EXPECT_EQ(varav_wstring("price"), NameOf(column.Get()));
    EXPECT_FALSE(column->IsUnnamed());
    EXPECT_TRUE(column->IsSortable());
    EXPECT_EQ(2, column->IsNullable());
    EXPECT_EQ(SQL_VARCHAR, column->GetMetadata()->GetSqlType());
    EXPECT_EQ(column->GetColumnMetadata()->m_collation.Get(), column->GetCollation().Get());
    // The label starts with a text, so a null afterwards can only come from GetLabel.
    varav_wstring label(L"x");
    column->GetLabel(label);
    EXPECT_TRUE(label.IsNull());
}

// Covers both constructors, the one taking raw pointers and the one taking owning pointers. The
// last error parameter, 151 for the first and 161 for the second, shows which of them refused.
TEST(DSIColumnTest, MetadataWithoutCollationIsRefused)
{
    {
        DSIColumnMetadata* metadata = new DSIColumnMetadata();
        // Fresh metadata already carries the default collation, so it must be cleared to reach the
        // refusal.
        metadata->m_collation.Clear();
        Varav::Tests::CaughtError caught = Varav::Tests::CatchError(
            [&]
            {
                DSIColumn column(SqlTypeMetadataFactory::GetInstance()
                                     .CreateNewSqlTypeMetadata(SQL_INTEGER, false)
                                     .Detach(),
                                 metadata);
            });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("InvalidArgument", caught.m_key);
        EXPECT_EQ(2, caught.m_component);
        EXPECT_EQ(std::vector<std::string>({"in_columnMetadata", "Client/DSIColumn", "151"}),
                  caught.m_params);
    }
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_collation.Clear();
    Varav::Tests::CaughtError caught = Varav::Tests::CatchError(
        [&]
        {
            DSIColumn column(
                SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false),
                std::move(metadata));
        });
    EXPECT_EQ(std::vector<std::string>({"in_columnMetadata", "Client/DSIColumn", "161"}), caught.m_params);
}

TEST(DSIColumnTest, LogColumnWritesNameAndTypeAndEntranceOnlyAtTrace)
{
    AutoPtr<IColumn> column(MakeColumn("qty"));
    Varav::Tests::CapturingLogger trace(LOG_TRACE);
    column->LogColumn(&trace);
    // ASSERT ends the test here on a wrong count, because the lines below index into m_lines.
    ASSERT_EQ(3u, trace.m_lines.size());
    EXPECT_NE(std::string::npos, trace.m_lines[0].find("+++++ enter +++++"));
    EXPECT_NE(std::string::npos, trace.m_lines[1].find("\tName: qty"));
    EXPECT_NE(std::string::npos, trace.m_lines[2].find("\tType: "));

    Varav::Tests::CapturingLogger debug(LOG_DEBUG);
    column->LogColumn(&debug);
    for (const std::string& line : debug.m_lines)
    {
        EXPECT_EQ(std::string::npos, line.find("enter"));
    }
}

// The view {2, 0} maps its index 0 to list index 2, which is c, and its index 1 to list index 0,
// which is a. Index 2 exists in the list but not in the view, so it is refused.
TEST_F(ColumnsTest, ViewShowsTheChosenColumnsInItsOrder)
{
    DSIColumnsView view({2, 0}, m_columns);
    ASSERT_EQ(2u, view.GetColumnCount());
    EXPECT_EQ(varav_wstring("c"), NameOf(view.GetColumn(0)));
    EXPECT_EQ(varav_wstring("a"), NameOf(view.GetColumn(1)));
    EXPECT_EQ(2u, view.GetMappedIndex(0));
    EXPECT_THROW(view.GetColumn(2), ErrorException);
    EXPECT_THROW(view.GetMappedIndex(2), ErrorException);

    DSIColumnsView copy(view);
    // Both views answer with the same column object, so copying a view does not clone its columns.
    EXPECT_EQ(view.GetColumn(1), copy.GetColumn(1));
}

// With three columns, 3 is the first index outside the list, and one such entry is enough to
// refuse the view even though 0 is valid.
TEST_F(ColumnsTest, ViewRefusesIndexesOutsideTheList)
{
    Varav::Tests::CaughtError caught =
        Varav::Tests::CatchError([&] { DSIColumnsView view({0, 3}, m_columns); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidArgument", caught.m_key);

    // An owned list is deleted even when the view is refused; the sanitizer sees a leak otherwise.
    AutoPtr<IColumns> owned(new DSIResultSetColumns());
    static_cast<DSIResultSetColumns*>(owned.Get())->AddColumn(MakeColumn("x"));
    EXPECT_THROW(DSIColumnsView({1}, std::move(owned)), ErrorException);

    // The entries all name a valid column, so only their number can be the cause: 65535 entries
    // are refused and 65534 are accepted.
    std::vector<uint16_t> tooMany(65535, 0);
    EXPECT_THROW(DSIColumnsView(tooMany, m_columns), ErrorException);
    std::vector<uint16_t> most(65534, 1);
    EXPECT_EQ(65534u, DSIColumnsView(most, m_columns).GetColumnCount());
}

TEST_F(ColumnsTest, ColumnsAreFoundByNumberAndExactName)
{
    // The list is now a, b, c, b, so the name b occurs at 1 and 3 and lookups must settle on 1.
    m_columns.AddColumn(MakeColumn("b"));
    EXPECT_EQ(4u, m_columns.GetColumnCount());
    EXPECT_EQ(m_columns.GetColumn(1), m_columns.GetColumn(varav_wstring("b"))); // the first of two
    EXPECT_EQ(1u, m_columns.GetColumnIndex("b"));
    EXPECT_EQ(2u, m_columns.GetColumnIndex(varav_wstring("c")));
    // Names match by exact case, so B does not find b, and the error carries the name as it was
    // asked for.
    EXPECT_DSI_ERROR(m_columns.GetColumn(varav_wstring("B")), "InvalidColumnName", "B");
    EXPECT_DSI_ERROR(m_columns.GetColumnIndex("zz"), "InvalidColumnName", "zz");
    EXPECT_DSI_ERROR(m_columns.GetColumn(4), "InvalidColumnNum", "4");
}

// Index 99 is past the end and appends, giving first, a, b, c, last. Removing index 0 and then b
// leaves a, c, last, so index 3 is out of range.
TEST_F(ColumnsTest, InsertPastTheEndAppendsAndRemovedColumnsBelongToTheCaller)
{
    m_columns.InsertColumn(MakeColumn("first"), 0);
    m_columns.InsertColumn(MakeColumn("last"), 99);
    ASSERT_EQ(5u, m_columns.GetColumnCount());
    // A literal 0 could also be read as a null pointer; the cast picks the lookup by index.
    EXPECT_EQ(varav_wstring("first"), NameOf(m_columns.GetColumn(uint16_t(0))));
    EXPECT_EQ(varav_wstring("last"), NameOf(m_columns.GetColumn(4)));

    AutoPtr<IColumn> removed(m_columns.RemoveColumn(uint16_t(0)));
    EXPECT_EQ(varav_wstring("first"), NameOf(removed.Get()));
    AutoPtr<IColumn> byName(m_columns.RemoveColumn("b"));
    EXPECT_EQ(varav_wstring("b"), NameOf(byName.Get()));
    EXPECT_EQ(3u, m_columns.GetColumnCount());
    EXPECT_DSI_ERROR(m_columns.RemoveColumn(3), "InvalidColumnNum", "3");

    // The two AutoPtrs above still own the columns. They are declared before this list and so
    // outlive it.
    DSIResultSetColumns borrowed(false);
    borrowed.AddColumn(removed.Get());
    EXPECT_EQ(removed.Get(), borrowed.RemoveColumn(varav_wstring("first")));
    borrowed.AddColumn(byName.Get());
    borrowed.RemoveAllColumns(); // does not own them
    EXPECT_EQ(0u, borrowed.GetColumnCount());
    // Reading the name after the list was emptied shows that the column is still alive.
    EXPECT_EQ(varav_wstring("b"), NameOf(byName.Get()));
}
