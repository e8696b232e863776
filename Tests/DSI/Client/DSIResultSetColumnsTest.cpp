// Column lists of result sets: lookups by index and exact name, insertion, removal and
// ownership.

#include "DSI/BadColumnException.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::DSIColumnMetadata;
using DSI::DSIResultSetColumn;
using DSI::DSIResultSetColumns;
using DSI::IColumn;
using Support::AutoPtr;

// Sets the name only and leaves m_unnamed at its default of true; the lookups by name below find
// the column all the same. The caller takes over the returned pointer.
DSIResultSetColumn* MakeColumn(const char* in_name, int16_t in_sqlType = SQL_INTEGER)
{
    AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
    metadata->m_name = Support::varav_wstring(in_name);
    return new DSIResultSetColumn(
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType),
        std::move(metadata));
}

std::string NameOf(IColumn* in_column)
{
    Support::varav_wstring name;
    in_column->GetName(name);
    return name.GetAsUTF8();
}

// Takes the base ErrorException, so it serves the BadColumnException handlers below as well.
std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

TEST(DSIColumnMetadataTest, FreshMetadataIsUnnamedAndSortable)
{
    DSIColumnMetadata metadata;
    EXPECT_TRUE(metadata.m_label.IsNull());
    EXPECT_EQ("", metadata.m_name.GetAsUTF8());
    EXPECT_FALSE(metadata.m_name.IsNull());
    EXPECT_EQ("", metadata.m_catalogName.GetAsUTF8());
    EXPECT_EQ(2, metadata.m_nullable);
    EXPECT_EQ(3, metadata.m_searchable);
    EXPECT_TRUE(metadata.m_unnamed);
    EXPECT_TRUE(metadata.m_sortable);
}

// Two columns share the name a, and their SQL types tell them apart: INTEGER at index 0 and DOUBLE
// at index 2. Getting INTEGER for the name shows that the first match wins.
TEST(DSIResultSetColumnsTest, LooksColumnsUpByIndexAndExactName)
{
    DSIResultSetColumns columns(true);
    columns.AddColumn(MakeColumn("a"));
    columns.AddColumn(MakeColumn("b", SQL_VARCHAR));
    columns.AddColumn(MakeColumn("a", SQL_DOUBLE));
    ASSERT_EQ(3, columns.GetColumnCount());
    EXPECT_EQ(SQL_VARCHAR, columns.GetColumn(static_cast<uint16_t>(1))->GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_INTEGER, columns.GetColumn("a")->GetMetadata()->GetSqlType());
    EXPECT_EQ(1, columns.GetColumnIndex(Support::varav_wstring("b")));

    struct Case
    {
        const char* name;
        const char* key;
    };
    // The name A differs from an existing column only in case, so it checks that the lookup does
    // not fold case.
    const Case kCases[] = {{"A", "InvalidColumnName"}, {"", "InvalidColumnName"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            columns.GetColumn(c.name);
            // ADD_FAILURE records the failure and lets the loop go on to the next case, unlike
            // FAIL further down, which leaves the test.
            ADD_FAILURE() << "found";
        }
        catch (const DSI::BadColumnException& e)
        {
            EXPECT_EQ(c.key, KeyOf(e));
        }
    }
    try
    {
        // The list holds indexes 0 to 2, so 3 is the first one outside; the error repeats it as
        // text in its first parameter.
        columns.GetColumn(static_cast<uint16_t>(3));
        FAIL() << "found";
    }
    catch (const DSI::BadColumnException& e)
    {
        EXPECT_EQ("InvalidColumnNum", KeyOf(e));
        EXPECT_EQ("3", e.GetMessageParams().at(0).GetAsUTF8());
    }
}

// The list grows from a, b to a, b, c, because 99 is past the end and appends, and then to d, a,
// b, c. That puts d at index 0 and c at index 3.
TEST(DSIResultSetColumnsTest, InsertsAndRemoves)
{
    DSIResultSetColumns columns(true);
    columns.AddColumn(MakeColumn("a"));
    columns.AddColumn(MakeColumn("b"));
    columns.InsertColumn(MakeColumn("c"), 99);
    columns.InsertColumn(MakeColumn("d"), 0);
    EXPECT_EQ("d", NameOf(columns.GetColumn(static_cast<uint16_t>(0))));
    EXPECT_EQ("c", NameOf(columns.GetColumn(static_cast<uint16_t>(3))));

    // A removed column belongs to the caller, from an owning list as from any other.
    std::unique_ptr<IColumn> removed(columns.RemoveColumn(static_cast<uint16_t>(0)));
    EXPECT_EQ("d", NameOf(removed.get()));
    std::unique_ptr<IColumn> byName(columns.RemoveColumn("b"));
    // Four columns less d and b leave a and c.
    EXPECT_EQ(2, columns.GetColumnCount());

    // Built with false, this list only borrows the column, which the unique_ptr declared earlier
    // still owns and deletes after the list is gone.
    DSIResultSetColumns view(false);
    view.AddColumn(removed.get());
    view.RemoveAllColumns();
    EXPECT_EQ(0, view.GetColumnCount());
    EXPECT_EQ("d", NameOf(removed.get())); // not destroyed by a list that does not own it
}

} // namespace
} // namespace Tests
} // namespace Varav
