/*
 * Checks index descriptions and the list that holds them. MakeIndex builds a one-column index over
 * a table's columns, and the tests put such indexes into a list, then find or remove them by name
 * or by position. Ownership moves with each step: from an AutoPtr or a vector into the list, and
 * back to the caller on removal. The other tests cover the flags of a new index, index columns
 * that answer as their table column does, and a key that owns its byte arrays.
 */
#include "IndexTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadataList.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The index column refers to a column of in_columns, so the tests create the columns before the
// list and thereby let them outlive it.
AutoPtr<IIndexMetadata> MakeIndex(IColumns& in_columns, const char* in_name)
{
    AutoVector<DSIExtIndexColumn> indexColumns;
    indexColumns.push_back(new DSIExtIndexColumn(in_columns.GetColumn(uint16_t(0)), SORT_DESCENDING));
    return AutoPtr<IIndexMetadata>(
        new DSIExtIndexMetadata(varav_wstring(in_name), DSIEXT_INDEX_OTHER, indexColumns));
}

// Checks for a throw separately, so that a call which did not fail is reported as such and not
// just as a wrong key.
void ExpectInvalid(const CaughtError& in_caught, const char* in_key)
{
    EXPECT_TRUE(in_caught.m_thrown);
    EXPECT_EQ(in_key, in_caught.m_key);
}

TEST(DSIExtIndexMetadataTest, NewIndexIsNeitherKeyNorUniqueNorUseable)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({4, 12});
    AutoVector<DSIExtIndexColumn> indexColumns;
    // The index lists table column 1 before column 0, so its order is independent of the table's.
    indexColumns.push_back(new DSIExtIndexColumn(columns->GetColumn(uint16_t(1)), SORT_ASCENDING));
    indexColumns.push_back(new DSIExtIndexColumn(columns->GetColumn(uint16_t(0)), SORT_NONE));
    DSIExtIndexMetadata index(varav_wstring(L"ix"), DSIEXT_INDEX_HASHED, indexColumns);
    EXPECT_TRUE(indexColumns.empty());
    EXPECT_FALSE(index.IsPrimaryKey());
    EXPECT_FALSE(index.IsUnique());
    EXPECT_FALSE(index.IsUseable());
    EXPECT_EQ(DSIEXT_INDEX_HASHED, index.GetType());
    ASSERT_EQ(2u, index.GetIndexColumns().size());
    EXPECT_EQ(SORT_NONE, index.GetIndexColumns()[1]->GetSortOrder());
    // The cast is refused with an error, not answered with null, so IsUseable should be asked
    // first.
    ExpectInvalid(CatchError([&] { index.GetAsUseableIndexMetadata(); }), "InvalidOperation");
    index.SetPrimaryKey(true);
    index.SetUnique(true);
    EXPECT_TRUE(index.IsPrimaryKey());
    EXPECT_TRUE(index.IsUnique());
}

TEST(DSIExtIndexMetadataTest, IndexColumnAnswersAsTheTableColumn)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({-9});
    IColumn* column = columns->GetColumn(uint16_t(0));
    DSIExtIndexColumn indexColumn(column, SORT_DESCENDING);
    varav_wstring a;
    varav_wstring b;
    indexColumn.GetName(a);
    column->GetName(b);
    EXPECT_EQ(b, a);
    // The metadata pointers themselves are compared: the index column hands out the table column's
    // objects and not copies of them.
    EXPECT_EQ(column->GetMetadata(), indexColumn.GetMetadata());
    EXPECT_EQ(column->GetColumnMetadata(), indexColumn.GetColumnMetadata());
    EXPECT_EQ(column->GetColumnSize(), indexColumn.GetColumnSize());
    EXPECT_EQ(column->IsNullable(), indexColumn.IsNullable());
    EXPECT_EQ(column->GetSearchable(), indexColumn.GetSearchable());
    EXPECT_EQ(column->IsCaseSensitive(), indexColumn.IsCaseSensitive());
    // A copied index column keeps the sort order and still points to the same metadata.
    DSIExtIndexColumn copy(indexColumn);
    EXPECT_EQ(SORT_DESCENDING, copy.GetSortOrder());
    EXPECT_EQ(column->GetMetadata(), copy.GetMetadata());
}

struct NameCase
{
    bool m_caseSensitive;
    bool m_findsOtherCase;
};

// A case-blind list finds a name written in another case, and a case-sensitive one does not.
const NameCase kNameCases[] = {{false, true}, {true, false}};

TEST(DSIExtIndexMetadataTest, NamesCompareAsTheListSays)
{
    for (const NameCase& c : kNameCases)
    {
        SCOPED_TRACE(c.m_caseSensitive ? "case sensitive" : "case blind");
        AutoPtr<DSIResultSetColumns> columns = MakeColumns({4});
        DSIExtIndexMetadataList list(c.m_caseSensitive);
        list.AddIndexMetadata(MakeIndex(*columns, "Primary"));
        // A name that is not found gives nullptr, without an error.
        EXPECT_EQ(c.m_findsOtherCase, nullptr != list.GetIndexMetadata(varav_wstring(L"PRIMARY")));
        // Adding follows the same comparison as finding. In the case-blind list "PRIMARY"
        // duplicates "Primary" and is refused, which leaves one entry; in the case-sensitive list
        // it is a new name and makes two.
        CaughtError caught = CatchError([&] { list.AddIndexMetadata(MakeIndex(*columns, "PRIMARY")); });
        EXPECT_EQ(c.m_findsOtherCase, caught.m_thrown);
        EXPECT_EQ(c.m_findsOtherCase ? 1u : 2u, list.GetIndexCount());
        // The exact same name is a duplicate under either rule.
        ExpectInvalid(CatchError([&] { list.AddIndexMetadata(MakeIndex(*columns, "Primary")); }),
                      "InvalidArgument");
        ExpectInvalid(CatchError([&] { list.AddIndexMetadata(AutoPtr<IIndexMetadata>()); }),
                      "InvalidArgument");
    }
}

TEST(DSIExtIndexMetadataTest, RemovingMovesLaterEntriesUp)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({4});
    DSIExtIndexMetadataList list(false);
    list.AddIndexMetadata(MakeIndex(*columns, "a"));
    list.AddIndexMetadata(MakeIndex(*columns, "b"));
    list.AddIndexMetadata(MakeIndex(*columns, "c"));
    // The removed index passes to the caller, so its name can still be read once the list has let
    // it go. What was at position 1 is now at 0, so positions held from before a removal are out
    // of date.
    AutoPtr<IIndexMetadata> removed = list.RemoveIndexMetadata(0u);
    EXPECT_EQ("a", removed->GetName().GetAsUTF8());
    ASSERT_EQ(2u, list.GetIndexCount());
    EXPECT_EQ("b", list.GetIndexMetadata(0u)->GetName().GetAsUTF8());
    EXPECT_EQ("c", list.GetIndexMetadata(1u)->GetName().GetAsUTF8());
    // An unknown name gives a null pointer and leaves the list unchanged, unlike a bad position,
    // which throws.
    EXPECT_TRUE(list.RemoveIndexMetadata(varav_wstring(L"zz")).IsNull());
    EXPECT_EQ(2u, list.GetIndexCount());
    // The list ignores case, so "C" removes the entry named "c".
    EXPECT_EQ("c", list.RemoveIndexMetadata(varav_wstring(L"C"))->GetName().GetAsUTF8());
    // Only "b" is left, at position 0, so 1 is the first position out of range.
    ExpectInvalid(CatchError([&] { list.GetIndexMetadata(1u); }), "InvalidArgument");
    ExpectInvalid(CatchError([&] { list.RemoveIndexMetadata(1u); }), "InvalidArgument");
}

TEST(DSIExtIndexMetadataTest, EmptyListFindsNothing)
{
    DSIExtIndexMetadataList list(true);
    EXPECT_EQ(0u, list.GetIndexCount());
    ExpectInvalid(CatchError([&] { list.GetIndexMetadata(0u); }), "InvalidArgument");
    // Looking up by name in an empty list is an ordinary miss, while asking for position 0 is an
    // error.
    EXPECT_EQ(nullptr, list.GetIndexMetadata(varav_wstring(L"x")));
}

TEST(DSIExtIndexMetadataTest, ListTakesOverAVectorInOrder)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({4});
    AutoVector<IIndexMetadata> entries;
    // Detach gives up the AutoPtr's ownership, so the vector becomes the sole owner before the
    // list takes the entries over.
    entries.push_back(MakeIndex(*columns, "one").Detach());
    entries.push_back(MakeIndex(*columns, "two").Detach());
    DSIExtIndexMetadataList list(entries, false);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ("two", list.GetIndexMetadata(1u)->GetName().GetAsUTF8());
}

TEST(DSIExtIndexMetadataTest, IndexKeyFreesItsArraysAndKeepsNulls)
{
    std::vector<DSIExtIndexKey::Segment>* segments = new std::vector<DSIExtIndexKey::Segment>();
    // The key frees the segment arrays and the vector itself, so they are allocated with new and
    // not deleted here. The segment without an array must keep its place, so that the third stays
    // at position 2.
    segments->push_back(DSIExtIndexKey::Segment(new unsigned char[4](), 4));
    segments->push_back(DSIExtIndexKey::Segment(nullptr, 0));
    segments->push_back(DSIExtIndexKey::Segment(new unsigned char[1](), 1));
    DSIExtIndexKey key(segments);
    ASSERT_EQ(3, key.GetSegmentCount());
    EXPECT_EQ(nullptr, key.GetSegment(1).first);
    EXPECT_EQ(1u, key.GetSegment(2).second);
}

} // namespace
