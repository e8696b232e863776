/*
 * Turns seed text into a TestStoreSeed through TestStoreSeedLoader and checks what comes out. Load
 * takes a path, while Parse takes the text itself and a name for messages; both give a shared
 * constant seed or throw an ErrorException. The helpers go from seed to table, from table to row
 * and from row to one value, throwing when a step finds nothing, so a wrong expectation fails its
 * test instead of using a null pointer. Good input is checked value by value, bad input by the
 * line number the error carries.
 */
#include "TestStoreRowStore.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreTableRows.h"

#include "Support/ErrorException.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <stdexcept>
#include <string>

using namespace Varav::Support;
using namespace Varav::TestStore;

namespace
{

// The result refers into the seed, so the caller must keep the seed's shared_ptr alive while using
// it. A missing table throws, because a reference has no way to say "not found".
const TestStoreSeedTable& TableOf(const TestStoreSeed& in_seed, const wchar_t* in_schema,
                                  const wchar_t* in_name)
{
    const TestStoreSeedTable* table =
        in_seed.FindTable(varav_wstring(), varav_wstring(in_schema), varav_wstring(in_name));
    if (nullptr == table)
    {
        throw std::runtime_error("no such table in the seed");
    }
    return *table;
}

// A copy of the values of the loaded table's row.
TestStoreTableRows::Row RowOf(const TestStoreSeedTable& in_table, size_t in_row)
{
    // The rows object ends with this function and just the Row handle goes back to the caller. The
    // handle is tested first, as a row that does not exist comes back as a null one.
    const TestStoreTableRows rows(nullptr, in_table);
    TestStoreTableRows::Row row = rows.GetRow(in_row);
    if (!row)
    {
        throw std::runtime_error("no such row in the table");
    }
    return row;
}

// T must match the column's buffer, such as int32_t for INTEGER or int64_t for BIGINT, because
// sizeof(T) bytes are copied without a check. NULL is not looked for either, so a test that may
// meet one has to ask IsNull() itself.
template <class T> T ValueOf(const TestStoreSeedTable& in_table, size_t in_row, size_t in_column)
{
    T value;
    std::memcpy(&value, RowOf(in_table, in_row)->at(in_column)->GetBuffer(), sizeof(T));
    return value;
}

// Converting through varav_wstring to UTF-8 lets plain literals serve as expected values for
// narrow and wide text columns alike.
std::string TextOf(const TestStoreSeedTable& in_table, size_t in_row, size_t in_column)
{
    return varav_wstring(*RowOf(in_table, in_row)->at(in_column)).GetAsUTF8();
}

// The path is built from VARAV_SOURCE_DIR, so the result does not depend on the folder the tests
// are run from.
std::shared_ptr<const TestStoreSeed> LoadCorpusSeed()
{
    return TestStoreSeedLoader::Load(std::string(VARAV_SOURCE_DIR) +
                                     "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
}

TEST(TestStoreSeedLoaderTest, CorpusSeedLoadsWithItsEdgeValues)
{
    const std::shared_ptr<const TestStoreSeed> seed = LoadCorpusSeed();
    EXPECT_EQ("STORE", seed->m_defaultSchema.GetAsUTF8());

    const TestStoreSeedTable& people = TableOf(*seed, L"STORE", L"PEOPLE");
    // ASSERT leaves the test when the count is wrong, which keeps the column indexes used below in
    // range.
    ASSERT_EQ(5u, people.columns.size());
    EXPECT_FALSE(people.columns[0]->isNullable);
    EXPECT_EQ(7u, people.store->GetRowCount());
    EXPECT_EQ(7, ValueOf<int32_t>(people, 6, 0));
    // Row 4 has NULL in this column and row 6 an empty string; the loader has to keep the two
    // apart.
    EXPECT_TRUE((*RowOf(people, 4))[1]->IsNull());
    EXPECT_EQ("", TextOf(people, 6, 1));
    ASSERT_EQ(2u, people.indexes.size());
    EXPECT_TRUE(people.indexes[0].isPrimaryKey);
    EXPECT_EQ(1, people.indexes[1].columns[0].sortOrder);
    EXPECT_EQ(2u, people.indexes[1].columns[1].column);

    // The same name in another schema is another table; no schema means the default one.
    const TestStoreSeedTable& sales = TableOf(*seed, L"SALES", L"PEOPLE");
    EXPECT_EQ(2u, sales.columns.size());
    // Comparing addresses proves that the default schema leads to the very same table object, not
    // to an equal copy.
    EXPECT_EQ(&people, seed->FindTable(varav_wstring(), varav_wstring(L""), varav_wstring(L"PEOPLE")));
    // The seed's own lookup respects case, so "people" finds nothing here, although the engine's
    // OpenTable accepts it.
    EXPECT_EQ(nullptr, seed->FindTable(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"people")));

    const TestStoreSeedTable& numbers = TableOf(*seed, L"STORE", L"NUMBERS");
    EXPECT_EQ(-128, ValueOf<int8_t>(numbers, 0, 1));
    EXPECT_EQ(255u, ValueOf<uint8_t>(numbers, 1, 2));
    // The ends of the signed and unsigned 64-bit ranges show that numbers are not read through a
    // narrower type or through double, which would round them.
    EXPECT_EQ(INT64_MIN, ValueOf<int64_t>(numbers, 0, 7));
    EXPECT_EQ(UINT64_MAX, ValueOf<uint64_t>(numbers, 1, 8));
    EXPECT_TRUE(numbers.columns[8]->metadata->IsUnsigned());
    EXPECT_EQ(-1e300, ValueOf<double>(numbers, 0, 11));
    EXPECT_EQ(38, numbers.columns[12]->metadata->GetPrecision());
    EXPECT_FALSE((*RowOf(numbers, 1))[12]->IsNull());

    const TestStoreSeedTable& texts = TableOf(*seed, L"STORE", L"TEXTS");
    // CHAR(8) is padded, VARCHAR keeps its trailing blanks, wide text keeps surrogate pairs.
    EXPECT_EQ("abc     ", TextOf(texts, 0, 1));
    EXPECT_EQ("pad  ", TextOf(texts, 2, 2));
    EXPECT_EQ("€ 𝄞 😀", TextOf(texts, 3, 6));
    // The length counts UTF-16 units: the euro sign 1, a blank 1, the clef 2, a blank 1 and the
    // emoji 2 make 7.
    EXPECT_EQ(7, varav_wstring(*(*RowOf(texts, 3))[6]).GetLength());
    EXPECT_EQ("It's", TextOf(texts, 5, 2));
    EXPECT_EQ(4u, (*RowOf(texts, 1))[7]->GetLength());
    // A value of length zero is still a value, so IsNull() must stay false for it.
    EXPECT_EQ(0u, (*RowOf(texts, 1))[8]->GetLength());
    EXPECT_FALSE((*RowOf(texts, 1))[8]->IsNull());

    const TestStoreSeedTable& quoted = TableOf(*seed, L"STORE", L"My Table");
    EXPECT_EQ("a b", quoted.columns[0]->name.GetAsUTF8());
    EXPECT_EQ("SELECT", quoted.columns[1]->name.GetAsUTF8());
    EXPECT_EQ("Mixed Index", quoted.indexes[0].name.GetAsUTF8());

    const TestStoreSeedProcedure* addOne =
        seed->FindProcedure(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"ADD_ONE"));
    ASSERT_NE(nullptr, addOne);
    ASSERT_EQ(2u, addOne->parameters.size());
    // The return value takes the first place in the parameter list, so ADD_ONE has two entries and
    // its ordinary parameter stands at index 1.
    EXPECT_EQ(SQL_RETURN_VALUE, addOne->parameters[0]->parameterType);
    // A procedure without a result set has a null result, so callers must test the pointer before
    // asking for rows.
    EXPECT_EQ(nullptr, addOne->result);
    const TestStoreSeedProcedure* split =
        seed->FindProcedure(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"SPLIT_NAME"));
    ASSERT_NE(nullptr, split);
    EXPECT_EQ(SQL_PARAM_OUTPUT, split->parameters[1]->parameterType);
    EXPECT_EQ(SQL_PARAM_INPUT_OUTPUT, split->parameters[2]->parameterType);
    EXPECT_EQ(" ", split->parameters[3]->defaultValue.GetAsUTF8());
    const TestStoreSeedProcedure* list =
        seed->FindProcedure(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"LIST_DEPTS"));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->result);
    EXPECT_EQ(2u, list->result->rows.size());
}

TEST(TestStoreSeedLoaderTest, LineEndsOfEitherKind)
{
    // The carriage return must not stick to the last word of a line, or neither the value 1 nor
    // "end" would be recognised.
    const std::shared_ptr<const TestStoreSeed> seed =
        TestStoreSeedLoader::Parse("table S.T\r\n  column A INTEGER\r\n  row 1\r\nend\r\n", "crlf");
    EXPECT_EQ(1, ValueOf<int32_t>(TableOf(*seed, L"S", L"T"), 0, 0));
}

TEST(TestStoreSeedLoaderTest, CharacterColumnsMayIgnoreCase)
{
    // The collation follows NOT NULL, and both must take effect; column B shows that case counts
    // when no collation is given.
    const std::shared_ptr<const TestStoreSeed> seed = TestStoreSeedLoader::Parse(
        "table S.T\n  column A WVARCHAR(5) NOT NULL COLLATE NOCASE\n  column B VARCHAR(5)\nend\n", "nocase");
    const TestStoreSeedTable& table = TableOf(*seed, L"S", L"T");
    EXPECT_TRUE(table.columns[0]->ignoresCase);
    EXPECT_FALSE(table.columns[0]->isNullable);
    EXPECT_FALSE(table.columns[1]->ignoresCase);
}

TEST(TestStoreSeedLoaderTest, GeneratesNumberedRowsForLargeTables)
{
    const std::shared_ptr<const TestStoreSeed> seed = TestStoreSeedLoader::Parse(
        "table S.T\n  column ID INTEGER NOT NULL\n  column K BIGINT\n  column V VARCHAR(4)\n  row 0, 5, 'x'\n"
        "  generate 1000\nend\n",
        "generate");
    const TestStoreSeedTable& table = TableOf(*seed, L"S", L"T");
    // One written row plus 1000 generated ones. The written row has index 0, so the generated row
    // i is also found at index i.
    ASSERT_EQ(1001u, table.store->GetRowCount());
    // Row i: i, (i * 7919 + k * 104729) mod 1000003, "R" and (i * 31 + k) mod 1000.
    EXPECT_EQ(0, ValueOf<int32_t>(table, 0, 0));
    EXPECT_EQ(1, ValueOf<int32_t>(table, 1, 0));
    // In the formula k is the zero-based column, here 1: 7919 + 104729 = 112648, still below the
    // modulus.
    EXPECT_EQ(112648, ValueOf<int64_t>(table, 1, 1));
    // For column 2 the number is 31 + 2 = 33. The longest such text is "R999", four characters,
    // which is why VARCHAR(4) is wide enough.
    EXPECT_EQ("R33", TextOf(table, 1, 2));
    EXPECT_EQ(1000, ValueOf<int32_t>(table, 1000, 0));
    // 1000 * 7919 + 104729 = 8023729, and taking away 8 * 1000003 leaves 23705.
    EXPECT_EQ(23705, ValueOf<int64_t>(table, 1000, 1));
    EXPECT_EQ("R2", TextOf(table, 1000, 2));
}

struct MalformedCase
{
    const char* text;
    // Counted from 1, with blank lines included.
    int line;
};

const MalformedCase kMalformed[] = {
    {"table T\ncolumn A INTEGER\nrow 'x'\nend", 3},
    {"table T\ncolumn A INTEGER\nrow 1, 2\nend", 3},
    {"table T\ncolumn A INTEGER\nrow 1 2\nend", 3},
    {"table T\ncolumn A INTEGER\nrow\nend", 3},
    {"table T\ncolumn A TINYINT\nrow 128\nend", 3},
    {"table T\ncolumn A TINYINT UNSIGNED\nrow -1\nend", 3},
    {"table T\ncolumn A INTEGER\nrow 99999999999\nend", 3},
    {"table T\ncolumn A VARCHAR(2)\nrow 'abc'\nend", 3},
    {"table T\ncolumn A VARCHAR(5)\nrow 'abc\nend", 3},
    {"table T\ncolumn A VARCHAR(5)\nrow '\xff'\nend", 3},
    {"table T\ncolumn A VARCHAR(5)\nrow '\xed\xa0\x80'\nend", 3},
    {"table T\ncolumn A VARBINARY(2)\nrow X'0A0'\nend", 3},
    {"table T\ncolumn A VARBINARY(2)\nrow X'0A0B0C'\nend", 3},
    {"table T\ncolumn A VARBINARY(2)\nrow X'GG'\nend", 3},
    {"table T\ncolumn A DATE\nrow '2024-02-30'\nend", 3},
    {"table T\ncolumn A GUID\nrow 'not a guid'\nend", 3},
    {"table T\ncolumn A INTERVAL_DAY_TO_SECOND(2,3)\nrow 'x'\nend", 3},
    {"table T\ncolumn A INTEGER NOT NULL\nrow NULL\nend", 3},
    {"table T\ncolumn A INTEGER\ncolumn A INTEGER\nend", 3},
    {"table T\ncolumn A NOTYPE\nend", 2},
    {"table T\ncolumn A VARCHAR(0)\nend", 2},
    {"table T\ncolumn A VARCHAR(99999999999999999999)\nend", 2},
    {"table T\ncolumn A DECIMAL(39)\nend", 2},
    {"table T\ncolumn A DECIMAL(10,11)\nend", 2},
    {"table T\ncolumn A VARCHAR(5) UNSIGNED\nend", 2},
    {"table T\ncolumn A INTEGER COLLATE NOCASE\nend", 2},
    {"table T\ncolumn A VARCHAR(5) COLLATE BINARY\nend", 2},
    {"table T\ncolumn A VARCHAR(5) COLLATE\nend", 2},
    {"table T\ncolumn A INTEGER\n", 3},
    {"row 1", 1},
    {"column A INTEGER", 1},
    {"end", 1},
    {"table A.B.C.D\nend", 1},
    {"table T\ntable U\nend", 2},
    {"table T\ncolumn A INTEGER\nindex I (B)\nend", 3},
    {"table T\ncolumn A INTEGER\nindex I A\nend", 3},
    {"table T\ncolumn A INTEGER\nprimary key P (A)\nprimary key Q (A)\nend", 4},
    {"table T\ncolumn A INTEGER\nindex I (A)\nindex I (A)\nend", 4},
    {"table T\ncolumn A INTEGER\nprimary key Ab (A)\nindex aB (A)\nend", 4},
    {"table T\ncolumn A INTEGER\nend extra", 3},
    {"procedure P\nreturn INTEGER\nreturn INTEGER\nend", 3},
    {"procedure P\nparameter sideways X INTEGER\nend", 2},
    {"procedure P\nparameter out X INTEGER default '1'\nend", 2},
    {"procedure P\nrow 1\nend", 2},
    {"default schema", 1},
    {"table \"\"\nend", 1},
    {"\x01", 1},
    {"table T\ncolumn A INTEGER\nrow 1\n\nrow $\nend", 5},
    {"table T\ncolumn A INTEGER\ngenerate\nend", 3},
    {"table T\ncolumn A INTEGER\ngenerate -1\nend", 3},
    {"table T\ncolumn A INTEGER\ngenerate 99999999\nend", 3},
    {"table T\ncolumn A DATE\ngenerate 2\nend", 3},
    {"table T\ncolumn A VARCHAR(2)\ngenerate 2\nend", 3},
    {"generate 2", 1},
};

TEST(TestStoreSeedLoaderTest, MalformedLinesAreRefusedNamingTheLine)
{
    for (const MalformedCase& c : kMalformed)
    {
        SCOPED_TRACE(c.text);
        try
        {
            TestStoreSeedLoader::Parse(c.text, "bad.seed");
            // Reached when Parse returns normally. ADD_FAILURE records the failure and lets the
            // loop go on to the remaining cases.
            ADD_FAILURE() << "accepted";
        }
        catch (ErrorException& e)
        {
            EXPECT_STREQ("HY000", SQLState(e.GetStateKey()).c_str());
            EXPECT_EQ("TestStoreSeedLineInvalid", e.GetMessageKeyOrText().GetAsUTF8());
            // The parameters are indexed below, so a wrong count must stop the test first.
            ASSERT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ("bad.seed", e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_EQ(std::to_string(c.line), e.GetMessageParams()[1].GetAsUTF8());
        }
    }
}

TEST(TestStoreSeedLoaderTest, MissingFileIsRefused)
{
    try
    {
        // A file that cannot be read has its own message key, distinct from the one for a
        // malformed line.
        TestStoreSeedLoader::Load("/nonexistent/folder/none.seed");
        ADD_FAILURE() << "accepted";
    }
    catch (ErrorException& e)
    {
        EXPECT_STREQ("HY000", SQLState(e.GetStateKey()).c_str());
        EXPECT_EQ("TestStoreSeedUnreadable", e.GetMessageKeyOrText().GetAsUTF8());
    }
}

} // namespace
