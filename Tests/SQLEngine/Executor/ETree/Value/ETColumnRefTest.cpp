/*
 * Checks that a column reference reads its value through the relation it points to, and how it
 * names itself in the log. The first test opens a one-row relation, moves to the row and reads a
 * piece of a text column, then checks the node's identity and the calls it refuses. The second
 * edits column metadata and compares the log string, which needs neither an open relation nor a
 * row.
 */
#include "DSI/Client/DSIColumn.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

TEST(ETColumnRefTest, AReferenceReadsItsOperatorsColumnOfTheCurrentRow)
{
    TestRelation rows({SQL_INTEGER, SQL_VARCHAR}, {{TestCell::Int(1), TestCell::Text("abcdef")}});
    // Column numbers count from zero, so 1 is the VARCHAR column; the last argument marks an outer
    // reference.
    ETColumnRef reference(&rows, 1, true);
    rows.Open(DSI::DSI_FORWARD_ONLY);
    // The relation must be opened and moved onto its row before the reference can read a current
    // value.
    ASSERT_TRUE(rows.Move(ETMoveRequest()));
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    // Offset 2 and at most 3 bytes of "abcdef" select "cde"; the "f" left over is why RetrieveData
    // returns true.
    request.SetOffset(2);
    request.SetMaxSize(3);
    EXPECT_TRUE(reference.RetrieveData(request));
    EXPECT_EQ("cde", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()), 3));
    EXPECT_EQ(&reference, reference.GetAsColumnRef());
    EXPECT_EQ(1u, reference.GetColumnNumber());
    EXPECT_TRUE(reference.IsOuterReference());
    EXPECT_EQ(ET_NT_COLUMN_REF, reference.GetNodeType());
    EXPECT_EQ("InvalidOperation", CatchETError([&] { reference.GetChild(0); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchETError([&] { reference.GetAsParameter(); }).m_key);
    // A missing relation is refused by the constructor itself, before any read.
    EXPECT_EQ("InvalidArgument", CatchETError([] { ETColumnRef none(nullptr, 0, false); }).m_key);
}

struct NameCase
{
    const char* m_name;
    const char* m_catalog;
    const char* m_schema;
    const char* m_table;
    const char* m_column;
    const char* m_expected;
};

// Empty qualifiers disappear together with their dot, but an empty column name keeps its place:
// table "T" gives "T.".
const NameCase kNameCases[] = {
    {"every part", "CAT", "STORE", "PEOPLE", "AGE", "ETColumnRef: CAT.STORE.PEOPLE.AGE"},
    {"no catalog", "", "STORE", "PEOPLE", "AGE", "ETColumnRef: STORE.PEOPLE.AGE"},
    {"column only", "", "", "", "AGE", "ETColumnRef: AGE"},
    {"empty column name", "", "", "T", "", "ETColumnRef: T."},
};

TEST(ETColumnRefTest, TheLogNamesTheColumnByItsNonEmptyParts)
{
    for (const NameCase& c : kNameCases)
    {
        SCOPED_TRACE(c.m_name);
        // A fresh relation for each case keeps metadata edits from leaking into the next one.
        TestRelation rows({SQL_INTEGER}, {});
        DSI::DSIColumnMetadata* metadata = rows.GetColumn(0)->GetColumnMetadata();
        metadata->m_catalogName = varav_wstring(c.m_catalog);
        metadata->m_schemaName = varav_wstring(c.m_schema);
        metadata->m_tableName = varav_wstring(c.m_table);
        metadata->m_name = varav_wstring(c.m_column);
        metadata->m_unnamed = false;
        ETColumnRef reference(&rows, 0, false);
        EXPECT_EQ(c.m_expected, reference.GetLogString().GetAsUTF8());
    }
    // An unnamed column is named by its operator and its number.
    TestRelation rows({SQL_INTEGER, SQL_INTEGER}, {});
    rows.GetColumn(1)->GetColumnMetadata()->m_unnamed = true;
    // The number in the log is the same zero-based one passed to the constructor.
    EXPECT_EQ("ETColumnRef: TestRelation - column #1",
              ETColumnRef(&rows, 1, false).GetLogString().GetAsUTF8());
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
