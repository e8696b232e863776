/*
 * Checks how catalog results are reshaped when the client API is OLE DB: column descriptions,
 * converted values, row order, restrictions, cursor calls and logging. Adapt builds a
 * FakeCatalogResult from the LayoutOf entry for a metadata kind, passes it through
 * SchemaResultAdapterFactory, and keeps a plain pointer to the fake so that a test can compare
 * both sides. Row and TypeRow build the source cells, while Read and ServedRows turn the adapted
 * cells into text for comparison. Row data is reached in a set order: the cursor is moved to a row
 * first, then its cells are read. The type information kind also needs SetCursorType before the
 * first Move.
 */
#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/ProviderTypesResultAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapterFactory.h"

#include "CaughtError.h"
#include "Client/OLEDB/FakeCatalogResult.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The source layouts: column count and the columns that are not text.
struct Layout
{
    DSIMetadataTableID m_kind;
    // Columns are numbered from 0, so the keys of m_types stay below this count; the widest layout
    // has 29 columns and its last key is 28.
    uint16_t m_count;
    std::map<uint16_t, int16_t> m_types;
};

// Searches the table linearly and throws std::logic_error for a kind without an entry, such as
// DSI_TABLES_METADATA, so a test of a new kind has to add its layout here first.
const Layout& LayoutOf(DSIMetadataTableID in_kind)
{
    // The table is static because callers keep references to its entries; a local vector would
    // leave them dangling on return.
    static const std::vector<Layout> s_layouts = {
        {DSI_TABLE_PRIVILEGES_METADATA, 7, {}},
        {DSI_COLUMN_PRIVILEGES_METADATA, 10, {}},
        {DSI_PRIMARY_KEYS_METADATA, 8, {{6, SQL_SMALLINT}}},
        {DSI_FOREIGN_KEYS_METADATA,
         18,
         {{12, SQL_SMALLINT}, {13, SQL_SMALLINT}, {14, SQL_SMALLINT}, {17, SQL_SMALLINT}}},
        {DSI_PROCEDURES_METADATA, 8, {{3, SQL_SMALLINT}}},
        {DSI_COLUMNS_METADATA,
         29,
         {{6, SQL_SMALLINT},
          {11, SQL_SMALLINT},
          {14, SQL_BIGINT},
          {15, SQL_INTEGER},
          {16, SQL_SMALLINT},
          {28, SQL_SMALLINT}}},
        {DSI_PROCEDURE_COLUMNS_METADATA,
         17,
         {{7, SQL_SMALLINT}, {9, SQL_SMALLINT}, {12, SQL_SMALLINT}, {13, SQL_SMALLINT}, {16, SQL_SMALLINT}}},
        {DSI_TYPE_INFO_METADATA,
         21,
         {{1, SQL_SMALLINT},
          {2, SQL_INTEGER},
          {6, SQL_SMALLINT},
          {7, SQL_SMALLINT},
          {8, SQL_SMALLINT},
          {9, SQL_SMALLINT},
          {10, SQL_SMALLINT},
          {11, SQL_SMALLINT},
          {13, SQL_SMALLINT},
          {14, SQL_SMALLINT},
          {18, SQL_BIT},
          {19, SQL_BIT},
          {20, SQL_BIT}}},
    };
    // Iterating by reference matters: the entry returned below must be the one in the static
    // table, not a loop copy.
    for (const Layout& layout : s_layouts)
    {
        if (layout.m_kind == in_kind)
        {
            return layout;
        }
    }
    throw std::logic_error("no layout");
}

// Pairs the adapted result with the fake behind it. m_result holds the ownership, so m_source may
// be used only while m_result is alive.
struct Adapted
{
    FakeCatalogResult* m_source;
    AutoPtr<IResult> m_result;
};

// Builds the source for a kind and adapts it for OLE DB. An empty in_rows is enough when a test
// looks only at column descriptions, and in_restrictions matters to the type information tests
// alone.
Adapted Adapt(DSIMetadataTableID in_kind, const std::vector<std::vector<FakeValue>>& in_rows,
              const std::vector<Variant>& in_restrictions = std::vector<Variant>())
{
    const Layout& layout = LayoutOf(in_kind);
    Adapted adapted;
    // The raw pointer is kept for inspection; ownership passes to the AutoPtr in the factory call
    // that follows, so nothing here may delete it.
    adapted.m_source = new FakeCatalogResult(layout.m_count, layout.m_types, in_rows);
    adapted.m_result = SchemaResultAdapterFactory::AdaptResultForAPI(
        DSI_CLIENT_API_OLEDB, in_kind, in_restrictions, AutoPtr<IResult>(adapted.m_source));
    return adapted;
}

// A row whose listed columns hold the values.
std::vector<FakeValue> Row(const std::map<uint16_t, FakeValue>& in_values)
{
    // Thirty cells cover the widest layout of 29 columns, and each cell that the caller does not
    // list stays NULL.
    std::vector<FakeValue> row(30, N());
    for (const auto& entry : in_values)
    {
        // The index is not checked, so a listed column must be below 30.
        row[entry.first] = entry.second;
    }
    return row;
}

// Creates the output buffer from the adapted column's metadata, not the source's. A primary key
// ORDINAL therefore gets an unsigned 32-bit buffer although its source column is SQL_SMALLINT.
AutoPtr<SqlData> OutputFor(IResult& in_result, uint16_t in_column)
{
    AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(
        in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata());
    return data;
}

// The value as text: "NULL", the integer (read as the column's type and sign) or the text.
std::string Read(IResult& in_result, uint16_t in_column)
{
    AutoPtr<SqlData> data = OutputFor(in_result, in_column);
    // Bytes the adapter does not write stay visible.
    if ((nullptr != data->GetBuffer()) && (data->GetLength() > 0))
    {
        // If a 16-bit 3 were copied into a 32-bit buffer without widening, the upper bytes would
        // keep the pattern, and a little-endian machine would read 0xABAB0003, or 2880110595,
        // instead of 3.
        std::memset(data->GetBuffer(), 0xAB, data->GetLength());
    }
    // Offset 0 with size -1 asks for the whole value in one call, so the return value that signals
    // remaining data is not needed.
    in_result.RetrieveData(in_column, data.Get(), 0, -1);
    // NULL is tested before the buffer is looked at, since the buffer holds no value then. A text
    // cell that contains the word NULL would give the same string.
    if (data->IsNull())
    {
        return "NULL";
    }
    const SqlTypeMetadata* metadata = data->GetMetadata();
    const bool isUnsigned = metadata->IsUnsigned();
    // The integer is read through a pointer of exactly the width and sign that the metadata
    // states, so a wrong description shows up as a wrong number. Types without a case, SQL_BIGINT
    // among them, go to the text conversion.
    switch (metadata->GetSqlType())
    {
    case SQL_BIT:
        // std::to_string promotes the byte to int, so a set bit gives "1" and not the character
        // with code 1.
        return std::to_string(*static_cast<uint8_t*>(data->GetBuffer()));
    case SQL_SMALLINT:
        return isUnsigned ? std::to_string(*static_cast<uint16_t*>(data->GetBuffer()))
                          : std::to_string(*static_cast<int16_t*>(data->GetBuffer()));
    case SQL_INTEGER:
        return isUnsigned ? std::to_string(*static_cast<uint32_t*>(data->GetBuffer()))
                          : std::to_string(*static_cast<int32_t*>(data->GetBuffer()));
    default:
        return varav_wstring(*data).GetAsUTF8();
    }
}

// Compares the description of each replaced column with a fixed table and checks that its
// neighbours still come from the source. No rows are needed because only metadata is examined.
TEST(SchemaResultAdapterTest, ReplacementColumnsDescribeTheOleDbForms)
{
    struct Case
    {
        DSIMetadataTableID m_kind;
        uint16_t m_column;
        const char* m_name;
        int16_t m_type;
        // Compared only when m_type is SQL_SMALLINT or SQL_INTEGER; for the other types the entry
        // is a filler.
        bool m_unsigned;
        int32_t m_nullable;
    };
    // Many replacements change the width as well as the name. Foreign key column 12 goes from
    // SQL_SMALLINT to unsigned SQL_INTEGER, and column 14 of the columns kind goes from SQL_BIGINT
    // to unsigned SQL_INTEGER. NUMERIC_PRECISION is 16-bit for columns but 32-bit for procedure
    // columns.
    const Case kCases[] = {
        {DSI_TABLE_PRIVILEGES_METADATA, 6, "IS_GRANTABLE", SQL_BIT, false, 0},
        {DSI_COLUMN_PRIVILEGES_METADATA, 9, "IS_GRANTABLE", SQL_BIT, false, 0},
        {DSI_PRIMARY_KEYS_METADATA, 6, "ORDINAL", SQL_INTEGER, true, 0},
        {DSI_FOREIGN_KEYS_METADATA, 12, "ORDINAL", SQL_INTEGER, true, 0},
        {DSI_FOREIGN_KEYS_METADATA, 13, "UPDATE_RULE", SQL_WVARCHAR, false, 1},
        {DSI_FOREIGN_KEYS_METADATA, 14, "DELETE_RULE", SQL_WVARCHAR, false, 1},
        {DSI_COLUMNS_METADATA, 6, "ORDINAL_POSITION", SQL_INTEGER, true, 1},
        {DSI_COLUMNS_METADATA, 10, "IS_NULLABLE", SQL_BIT, false, 0},
        {DSI_COLUMNS_METADATA, 11, "DATA_TYPE", SQL_SMALLINT, true, 0},
        {DSI_COLUMNS_METADATA, 14, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, true, 1},
        {DSI_COLUMNS_METADATA, 15, "NUMERIC_PRECISION", SQL_SMALLINT, true, 1},
        {DSI_PROCEDURE_COLUMNS_METADATA, 7, "ORDINAL_POSITION", SQL_INTEGER, true, 1},
        {DSI_PROCEDURE_COLUMNS_METADATA, 8, "IS_NULLABLE", SQL_BIT, false, 0},
        {DSI_PROCEDURE_COLUMNS_METADATA, 9, "DATA_TYPE", SQL_SMALLINT, true, 0},
        {DSI_PROCEDURE_COLUMNS_METADATA, 12, "CHARACTER_OCTET_LENGTH", SQL_INTEGER, true, 0},
        {DSI_PROCEDURE_COLUMNS_METADATA, 13, "NUMERIC_PRECISION", SQL_INTEGER, true, 0},
        {DSI_TYPE_INFO_METADATA, 1, "DATA_TYPE", SQL_SMALLINT, true, 0},
        {DSI_TYPE_INFO_METADATA, 6, "IS_NULLABLE", SQL_BIT, false, 1},
        {DSI_TYPE_INFO_METADATA, 7, "CASE_SENSITIVE", SQL_BIT, false, 0},
        {DSI_TYPE_INFO_METADATA, 8, "SEARCHABLE", SQL_INTEGER, true, 0},
        {DSI_TYPE_INFO_METADATA, 9, "UNSIGNED_ATTRIBUTE", SQL_BIT, false, 1},
        {DSI_TYPE_INFO_METADATA, 10, "FIXED_PREC_SCALE", SQL_BIT, false, 0},
        {DSI_TYPE_INFO_METADATA, 11, "AUTO_UNIQUE_VALUE", SQL_BIT, false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_kind << " column " << c.m_column);
        Adapted adapted = Adapt(c.m_kind, {});
        // Stops here if the factory handed back the source itself, because the comparisons between
        // the two sides would then have no meaning.
        ASSERT_NE(static_cast<IResult*>(adapted.m_source), adapted.m_result.Get());
        IColumns* columns = adapted.m_result->GetSelectColumns();
        EXPECT_EQ(adapted.m_source->m_columns.GetColumnCount(), columns->GetColumnCount());
        IColumn* column = columns->GetColumn(c.m_column);
        // Compares object identity, so a replacement has to be a separate column object even where
        // its name or type equals the source's.
        EXPECT_NE(adapted.m_source->m_columns.GetColumn(c.m_column), column);
        varav_wstring name;
        column->GetName(name);
        EXPECT_EQ(c.m_name, name.GetAsUTF8());
        // The same string object is reused, so the label call has to overwrite it; name and label
        // are expected to be equal.
        column->GetLabel(name);
        EXPECT_EQ(c.m_name, name.GetAsUTF8());
        EXPECT_EQ(c.m_type, column->GetMetadata()->GetSqlType());
        if ((SQL_SMALLINT == c.m_type) || (SQL_INTEGER == c.m_type))
        {
            // The sign is a property of the integer types only.
            EXPECT_EQ(c.m_unsigned, column->GetMetadata()->IsUnsigned());
        }
        EXPECT_EQ(c.m_nullable, column->IsNullable());
        EXPECT_FALSE(column->IsCaseSensitive());
        EXPECT_EQ(0, column->GetSearchable());
        // Unreplaced columns are the wrapped result's own.
        EXPECT_EQ(adapted.m_source->m_columns.GetColumn(static_cast<uint16_t>(0)),
                  columns->GetColumn(static_cast<uint16_t>(0)));
    }
    // Column 8 sits right beside the replaced column 9, which catches a replacement that is off by
    // one.
    Adapted privileges = Adapt(DSI_COLUMN_PRIVILEGES_METADATA, {});
    EXPECT_EQ(privileges.m_source->m_columns.GetColumn(static_cast<uint16_t>(8)),
              privileges.m_result->GetSelectColumns()->GetColumn(static_cast<uint16_t>(8)));
    // Procedures replace no column.
    Adapted procedures = Adapt(DSI_PROCEDURES_METADATA, {});
    // The values of column 3 still change for this kind, as ProcedureTypesShiftByOne shows, but
    // the description does not, so the adapter exposes the source's own column collection.
    EXPECT_EQ(&procedures.m_source->m_columns, procedures.m_result->GetSelectColumns());
}

// Expects the very same result object back in two situations: kinds that are adapted for OLE DB
// but requested with another API code, and kinds requested with code 3 that get no adapter.
TEST(SchemaResultAdapterTest, OtherApiKindsAndCatalogKindsKeepTheResult)
{
    struct Case
    {
        int32_t m_api;
        DSIMetadataTableID m_kind;
    };
    const Case kCases[] = {
        {0, DSI_COLUMNS_METADATA},    {0, DSI_TYPE_INFO_METADATA},     {2, DSI_PRIMARY_KEYS_METADATA},
        {3, DSI_TABLES_METADATA},     {3, DSI_TABLETYPEONLY_METADATA}, {3, DSI_SPECIAL_COLUMNS_METADATA},
        {3, DSI_STATISTICS_METADATA}, {3, DSI_CATALOGONLY_METADATA},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_api << "/" << c.m_kind);
        // Three untyped columns suffice because nothing is converted. Adapt cannot be used here,
        // as it always passes DSI_CLIENT_API_OLEDB and LayoutOf would throw for kinds such as
        // DSI_STATISTICS_METADATA.
        FakeCatalogResult* source = new FakeCatalogResult(3, {}, {});
        AutoPtr<IResult> result =
            SchemaResultAdapterFactory::AdaptResultForAPI(c.m_api, c.m_kind, {}, AutoPtr<IResult>(source));
        EXPECT_EQ(static_cast<IResult*>(source), result.Get());
    }
}

// Covers the four yes/no text columns: IS_GRANTABLE in both privilege kinds and IS_NULLABLE in
// columns and procedure columns.
TEST(SchemaResultAdapterTest, GrantableTextsBecomeBooleans)
{
    struct Case
    {
        FakeValue m_value;
        const char* m_expected;
    };
    // The match is exact and case-sensitive. Only "YES" gives 1; "yes", "Yes" and the empty text
    // give 0, and NULL stays NULL instead of becoming 0.
    const Case kCases[] = {{T("YES"), "1"}, {T("NO"), "0"}, {T("yes"), "0"},
                           {T("Yes"), "0"}, {T(""), "0"},   {N(), "NULL"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        // Column 5 is filled too, to show that a text column next to the converted one is
        // forwarded unchanged.
        Adapted table = Adapt(DSI_TABLE_PRIVILEGES_METADATA, {Row({{5, T("SELECT")}, {6, c.m_value}})});
        ASSERT_TRUE(table.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*table.m_result, 6));
        EXPECT_EQ("SELECT", Read(*table.m_result, 5));

        Adapted column = Adapt(DSI_COLUMN_PRIVILEGES_METADATA, {Row({{9, c.m_value}})});
        ASSERT_TRUE(column.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*column.m_result, 9));

        Adapted columns = Adapt(DSI_COLUMNS_METADATA, {Row({{10, c.m_value}})});
        ASSERT_TRUE(columns.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*columns.m_result, 10));

        Adapted procedureColumns = Adapt(DSI_PROCEDURE_COLUMNS_METADATA, {Row({{8, c.m_value}})});
        ASSERT_TRUE(procedureColumns.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*procedureColumns.m_result, 8));
    }
}

// The numeric update and delete rules of foreign keys become texts, with the same mapping for both
// columns.
TEST(SchemaResultAdapterTest, RuleCodesBecomeRuleNames)
{
    struct Case
    {
        FakeValue m_code;
        const char* m_expected;
    };
    // Codes 0, 2, 3 and 4 have a name. Code 1 and the unknown code 7 give a NULL cell, not an
    // error, and a NULL code stays NULL.
    const Case kCases[] = {{I(0), "CASCADE"},     {I(1), "NULL"}, {I(2), "SET NULL"}, {I(3), "NO ACTION"},
                           {I(4), "SET DEFAULT"}, {I(7), "NULL"}, {N(), "NULL"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        // Column 17 also holds a small integer, and 7 is not a rule name, so reading it back as
        // "7" proves that the mapping is limited to columns 13 and 14.
        Adapted keys = Adapt(DSI_FOREIGN_KEYS_METADATA, {Row({{13, c.m_code}, {14, c.m_code}, {17, I(7)}})});
        ASSERT_TRUE(keys.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*keys.m_result, 13));
        EXPECT_EQ(c.m_expected, Read(*keys.m_result, 14));
        EXPECT_EQ("7", Read(*keys.m_result, 17));
    }
}

// A converted text must support partial reads like a source column. The true and false results
// tell the caller whether data remains after the piece.
TEST(SchemaResultAdapterTest, RuleNameReadInPieces)
{
    Adapted keys = Adapt(DSI_FOREIGN_KEYS_METADATA, {Row({{13, I(3)}})});
    ASSERT_TRUE(keys.m_result->Move(DSI_DIR_NEXT, 1));
    AutoPtr<SqlData> data = OutputFor(*keys.m_result, 13);
    const EncodingType encoding = data->GetMetadata()->GetEncoding();
    const std::string whole = Encode("NO ACTION", encoding);
    // Offsets and sizes count bytes, not characters. "NO ACTION" has nine characters, so a third
    // of its bytes is three whole characters: 3 bytes in UTF-8 or 6 in UTF-16.
    const int32_t first = static_cast<int32_t>(whole.size() / 3);
    EXPECT_TRUE(keys.m_result->RetrieveData(13, data.Get(), 0, first));
    // The first piece is copied out before the second call, which writes into the same buffer.
    std::string bytes(static_cast<const char*>(data->GetBuffer()), data->GetLength());
    // The second read starts where the first ended and asks for more than is left; it delivers
    // just the remainder and returns false.
    EXPECT_FALSE(keys.m_result->RetrieveData(13, data.Get(), static_cast<int32_t>(bytes.size()), 1000));
    bytes.append(static_cast<const char*>(data->GetBuffer()), data->GetLength());
    EXPECT_EQ(whole, bytes);
}

// Procedure type codes 0, 1 and 2 are served as 1, 2 and 3, and NULL is not shifted. The text in
// column 2 checks that the shift touches no neighbour.
TEST(SchemaResultAdapterTest, ProcedureTypesShiftByOne)
{
    struct Case
    {
        FakeValue m_type;
        const char* m_expected;
    };
    const Case kCases[] = {{I(0), "1"}, {I(1), "2"}, {I(2), "3"}, {N(), "NULL"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        Adapted procedures = Adapt(DSI_PROCEDURES_METADATA, {Row({{2, T("p")}, {3, c.m_type}})});
        ASSERT_TRUE(procedures.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*procedures.m_result, 3));
        EXPECT_EQ("p", Read(*procedures.m_result, 2));
    }
}

TEST(SchemaResultAdapterTest, ForwardedNumbersTakeTheReplacementType)
{
    // The sources deliver 16-bit (or 64-bit) values where the replacements describe other widths:
    // every byte of the output must be written, and NULL stays NULL.
    struct Case
    {
        DSIMetadataTableID m_kind;
        uint16_t m_column;
        FakeValue m_value;
        const char* m_expected;
    };
    // Most entries widen 16 bits to 32. Column 14 of the columns kind narrows from 64 to 32 bits,
    // and column 15 narrows from 32 to 16, so both directions are covered.
    const Case kCases[] = {
        {DSI_PRIMARY_KEYS_METADATA, 6, I(3), "3"},
        {DSI_PRIMARY_KEYS_METADATA, 6, N(), "NULL"},
        {DSI_FOREIGN_KEYS_METADATA, 12, I(2), "2"},
        {DSI_FOREIGN_KEYS_METADATA, 12, N(), "NULL"},
        {DSI_COLUMNS_METADATA, 6, I(30000), "30000"},
        {DSI_COLUMNS_METADATA, 14, I(123456), "123456"},
        {DSI_COLUMNS_METADATA, 15, I(38), "38"},
        {DSI_COLUMNS_METADATA, 15, N(), "NULL"},
        {DSI_PROCEDURE_COLUMNS_METADATA, 7, I(5), "5"},
        {DSI_PROCEDURE_COLUMNS_METADATA, 12, I(300), "300"},
        {DSI_PROCEDURE_COLUMNS_METADATA, 13, I(19), "19"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_kind << " column " << c.m_column);
        Adapted adapted = Adapt(c.m_kind, {Row({{c.m_column, c.m_value}})});
        ASSERT_TRUE(adapted.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*adapted.m_result, c.m_column));
    }
    // A value that the replacement type cannot hold is refused, not cut.
    Adapted tooBig = Adapt(DSI_COLUMNS_METADATA, {Row({{15, I(70000)}})});
    // Column 15 is served as an unsigned 16-bit value with a maximum of 65535. Cutting 70000 to 16
    // bits would give 4464, a plausible but wrong precision.
    ASSERT_TRUE(tooBig.m_result->Move(DSI_DIR_NEXT, 1));
    // The error is expected when the cell is read, not when the adapter is created or the cursor
    // moves, so only Read is inside the lambda.
    const auto caught = CatchError([&]() { Read(*tooBig.m_result, 15); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("NumericValOutOfRange", caught.m_key);
}

// DATA_TYPE is computed from two source cells, the SQL type and the unsigned attribute, and
// becomes an OLE DB type indicator. Columns and procedure columns share the same expectations.
TEST(SchemaResultAdapterTest, SqlTypesBecomeTypeIndicators)
{
    struct Case
    {
        FakeValue m_type;
        FakeValue m_unsigned;
        const char* m_expected;
    };
    // The unsigned attribute chooses between pairs: SQL_INTEGER gives 3 when it is 0 or NULL and
    // 19 when it is 1. The three lengths of each text or binary family share one indicator. Codes
    // 101 and 105 give 3 while 106 and 113 give 129, and the unknown code 999 gives 0 rather than
    // an error.
    const Case kCases[] = {
        {I(SQL_INTEGER), N(), "3"},
        {I(SQL_INTEGER), I(1), "19"},
        {I(SQL_INTEGER), I(0), "3"},
        {I(SQL_SMALLINT), I(0), "2"},
        {I(SQL_SMALLINT), I(1), "18"},
        {I(SQL_TINYINT), I(0), "16"},
        {I(SQL_TINYINT), I(1), "17"},
        {I(SQL_BIGINT), I(0), "20"},
        {I(SQL_BIGINT), I(1), "21"},
        {I(SQL_CHAR), N(), "129"},
        {I(SQL_VARCHAR), N(), "129"},
        {I(SQL_LONGVARCHAR), N(), "129"},
        {I(SQL_WCHAR), N(), "130"},
        {I(SQL_WVARCHAR), N(), "130"},
        {I(SQL_WLONGVARCHAR), N(), "130"},
        {I(SQL_BINARY), N(), "128"},
        {I(SQL_VARBINARY), N(), "128"},
        {I(SQL_LONGVARBINARY), N(), "128"},
        {I(SQL_BIT), N(), "11"},
        {I(999), N(), "0"},
        {I(101), N(), "3"},
        {I(105), N(), "3"},
        {I(106), N(), "129"},
        {I(113), N(), "129"},
        {N(), I(1), "NULL"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        Adapted columns = Adapt(DSI_COLUMNS_METADATA, {Row({{11, c.m_type}, {28, c.m_unsigned}})});
        ASSERT_TRUE(columns.m_result->Move(DSI_DIR_NEXT, 1));
        // Column 11 has to be read before column 28 is read directly, because the count checked
        // next includes every read of column 28 on the source.
        EXPECT_EQ(c.m_expected, Read(*columns.m_result, 11));
        // A NULL type never reads the unsigned attribute.
        EXPECT_EQ((FakeValue::NUL == c.m_type.m_kind) ? 0 : 1, columns.m_source->m_reads[28]);
        // The attribute stays a column in its own right and is forwarded as it is, including NULL,
        // although the adapter also uses it for DATA_TYPE.
        EXPECT_EQ(FakeValue::NUL == c.m_unsigned.m_kind ? "NULL" : std::to_string(c.m_unsigned.m_int),
                  Read(*columns.m_result, 28));

        Adapted procedureColumns =
            Adapt(DSI_PROCEDURE_COLUMNS_METADATA, {Row({{9, c.m_type}, {16, c.m_unsigned}})});
        ASSERT_TRUE(procedureColumns.m_result->Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(c.m_expected, Read(*procedureColumns.m_result, 9));
    }
}

// A source may skip columns that were not asked for, so a request for the type column has to mark
// the unsigned attribute as needed as well; the conversion reads both.
TEST(SchemaResultAdapterTest, AskingForTheTypeAsksForTheUnsignedAttribute)
{
    struct Case
    {
        DSIMetadataTableID m_kind;
        uint16_t m_type;
        uint16_t m_unsigned;
    };
    const Case kCases[] = {{DSI_COLUMNS_METADATA, 11, 28}, {DSI_PROCEDURE_COLUMNS_METADATA, 9, 16}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_kind);
        Adapted adapted = Adapt(c.m_kind, {});
        adapted.m_result->SetDataNeeded(c.m_type, true);
        EXPECT_TRUE(adapted.m_source->GetDataNeeded(c.m_type));
        EXPECT_TRUE(adapted.m_source->GetDataNeeded(c.m_unsigned));
        // Withdrawing the request clears the type column alone. The attribute stays marked, so the
        // two flags are not symmetrical.
        adapted.m_result->SetDataNeeded(c.m_type, false);
        EXPECT_FALSE(adapted.m_source->GetDataNeeded(c.m_type));
        EXPECT_TRUE(adapted.m_source->GetDataNeeded(c.m_unsigned));
        // Column 3 is an ordinary column in both layouts, so its flag is simply set and read back
        // through the adapter.
        adapted.m_result->SetDataNeeded(3, true);
        EXPECT_TRUE(adapted.m_result->GetDataNeeded(3));
    }
}

// Uses primary keys as an example of an adapter that converts cells while reading and leaves row
// handling to the source.
TEST(SchemaResultAdapterTest, CursorCallsGoToTheWrappedResult)
{
    Adapted keys = Adapt(DSI_PRIMARY_KEYS_METADATA, {Row({}), Row({})});
    EXPECT_EQ(2u, keys.m_result->GetRowCount());
    EXPECT_TRUE(keys.m_result->HasRowCount());
    EXPECT_EQ(DSI_RESULT_SET, keys.m_result->GetResultType());
    std::set<uint32_t> columns;
    // Bulk fetch is reported as unsupported even for an empty column set, and calling it anyway
    // throws InvalidOperation.
    EXPECT_FALSE(keys.m_result->IsBulkFetchSupported(columns));
    const auto caught = CatchError([&]() { keys.m_result->BulkFetch(1, std::vector<IBulkProcessor*>()); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    keys.m_result->SetCursorType(static_cast<DSICursorType>(0));
    EXPECT_TRUE(keys.m_result->Move(DSI_DIR_NEXT, 1));
    EXPECT_TRUE(keys.m_result->Move(DSI_DIR_NEXT, 1));
    EXPECT_FALSE(keys.m_result->Move(DSI_DIR_NEXT, 1));
    // The count on the fake shows that one close on the adapter reaches the source exactly once.
    keys.m_result->CloseCursor();
    EXPECT_EQ(1, keys.m_source->m_closeCount);
}

// Exercises the column collection on its own: a later mapping for an index wins, and an unmapped
// index falls back to the source.
TEST(SchemaResultAdapterTest, ColumnsMetadataAdapterReplacesAndDeletes)
{
    // The source lives on the stack and is declared first, so it outlives the adapter, which is
    // given only a pointer to its columns.
    FakeCatalogResult source(3, {}, {});
    ColumnsMetadataAdapter adapter(&source.m_columns);
    adapter.AddMappedColumn(1, SchemaResultAdapter::CreateColumn("FIRST", SQL_BIT, false, 0));
    // Mapping index 1 again replaces "FIRST". The column count stays 3 because a mapping covers a
    // source column and does not add one.
    adapter.AddMappedColumn(1, SchemaResultAdapter::CreateColumn("SECOND", SQL_INTEGER, true, 1));
    varav_wstring name;
    adapter.GetColumn(1)->GetName(name);
    EXPECT_EQ("SECOND", name.GetAsUTF8());
    EXPECT_EQ(source.m_columns.GetColumn(static_cast<uint16_t>(2)), adapter.GetColumn(2));
    EXPECT_EQ(3, adapter.GetColumnCount());
    // A null logger has to be accepted without a call on it.
    adapter.LogColumns(nullptr);
}

// Records the calls a log receives, with each message formatted.
class RecordingLogger : public ILogger
{
public:
    // The level is only reported, not applied: both recording methods store whatever they receive,
    // so any filtering seen in a test was done by the caller.
    explicit RecordingLogger(LogLevel in_level) : m_level(in_level) {}

    std::string& GetLocale() override { return m_locale; }
    LogLevel GetLogLevel() override { return m_level; }
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    void LogError(const char*, const char*, const char*, const ErrorException&) override {}
    void LogError(const char*, const char*, const char*, const char*, ...) override {}
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char* in_namespace, const char* in_className,
                             const char* in_function) override
    {
        m_lines.push_back(std::string("enter ") + in_namespace + " " + in_className + " " + in_function);
    }
    void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
    void LogTrace(const char*, const char* in_className, const char*, const char* in_format, ...) override
    {
        // vsnprintf ends the text within this size, so a longer message is cut and not written
        // past the buffer.
        char text[512];
        va_list args;
        va_start(args, in_format);
        vsnprintf(text, sizeof(text), in_format, args);
        va_end(args);
        // Class name and message are joined without a separator, which is enough for the substring
        // searches in the tests.
        m_lines.push_back(std::string(in_className) + text);
    }
    void LogWarning(const char*, const char*, const char*, const char*, ...) override {}
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(LogLevel in_level) override { m_level = in_level; }

    LogLevel m_level;
    std::string m_locale;
    // Function entrances and trace messages share this list in the order of the calls, so the
    // first element shows what was logged first.
    std::vector<std::string> m_lines;
};

// Foreign keys replace columns 12, 13 and 14, which gives three names whose order in the log can
// be checked.
TEST(SchemaResultAdapterTest, LogColumnsLogsTheReplacementsOnly)
{
    Adapted keys = Adapt(DSI_FOREIGN_KEYS_METADATA, {});
    RecordingLogger trace(LOG_TRACE);
    keys.m_result->GetSelectColumns()->LogColumns(&trace);
    ASSERT_FALSE(trace.m_lines.empty());
    EXPECT_EQ("enter Varav::DSI ColumnsMetadataAdapter LogColumns", trace.m_lines[0]);
    std::string all;
    for (const std::string& line : trace.m_lines)
    {
        all += line + "\n";
    }
    // A name with a conversion in it is logged as text, never read as a format.
    EXPECT_NE(std::string::npos, all.find("ORDINAL"));
    EXPECT_NE(std::string::npos, all.find("UPDATE_RULE"));
    // Comparing the positions of the first matches shows that replacements are logged by ascending
    // column number.
    EXPECT_LT(all.find("ORDINAL"), all.find("UPDATE_RULE"));
    EXPECT_LT(all.find("UPDATE_RULE"), all.find("DELETE_RULE"));
    EXPECT_EQ(std::string::npos, all.find("SOURCE_"));

    // At the less detailed debug level, the function entrance must not be the first thing logged.
    RecordingLogger quiet(LOG_DEBUG);
    keys.m_result->GetSelectColumns()->LogColumns(&quiet);
    // The empty check comes first because element 0 does not exist when nothing was recorded.
    EXPECT_TRUE(quiet.m_lines.empty() || (std::string::npos == quiet.m_lines[0].find("enter")));

    FakeCatalogResult source(3, {}, {});
    ColumnsMetadataAdapter adapter(&source.m_columns);
    // If this name were used as the format, vsnprintf would look for arguments that were not
    // passed, and %n would write through one of them. It comes through unchanged only when handed
    // over as an argument.
    adapter.AddMappedColumn(0, SchemaResultAdapter::CreateColumn("%s%n%s", SQL_BIT, false, 0));
    RecordingLogger hostile(LOG_TRACE);
    adapter.LogColumns(&hostile);
    std::string logged;
    for (const std::string& line : hostile.m_lines)
    {
        logged += line;
    }
    EXPECT_NE(std::string::npos, logged.find("%s%n%s"));
}

// Type information rows: name, SQL type, unsigned attribute, best-match flag.
std::vector<FakeValue> TypeRow(const char* in_name, int16_t in_type, FakeValue in_unsigned, FakeValue in_best,
                               FakeValue in_nullable = I(1), FakeValue in_searchable = I(3))
{
    // Only the columns that the tests vary are parameters. Column 19 carries the best-match flag,
    // and unlisted columns such as 15 stay NULL, which TypeInformationConvertsItsCodes relies on.
    return Row({{0, T(in_name)},
                {1, I(in_type)},
                {2, I(10)},
                {6, in_nullable},
                {7, I(0)},
                {8, in_searchable},
                {9, in_unsigned},
                {10, I(0)},
                {11, I(1)},
                {18, I(0)},
                {19, in_best},
                {20, I(1)}});
}

// The rows the adapter serves, as "name:best-match" in order.
std::string ServedRows(IResult& io_result)
{
    std::string rows;
    // The cursor has to be set before the first Move; it places the adapter before its first row.
    io_result.SetCursorType(static_cast<DSICursorType>(0));
    while (io_result.Move(DSI_DIR_NEXT, 1))
    {
        // The flag comes from the adapted column 19, so it shows the adapter's ranking and not the
        // flag the source supplied. Two rows give, for example, "VC:1 C:0".
        rows += (rows.empty() ? "" : " ") + Read(io_result, 0) + ":" + Read(io_result, 19);
    }
    return rows;
}

// Several SQL types can share one type indicator, yet only one row of each indicator may be the
// best match. That row comes first within its indicator, and the others follow in source order
// with the flag 0.
TEST(SchemaResultAdapterTest, TypeInformationRanksTheBestMatchOfEachCode)
{
    struct Case
    {
        const char* m_name;
        std::vector<std::vector<FakeValue>> m_rows;
        const char* m_expected;
    };
    // The variable-length type wins its family wherever it arrives: LVC, C, VC is served as VC,
    // LVC, C. Between equal types the first row wins, so I1 beats I2. A NULL flag counts as
    // offered. Indicators ascend, so SQL_SMALLINT (2) precedes SQL_INTEGER (3) and SQL_VARCHAR
    // (129) whatever the source order.
    const Case kCases[] = {
        {"varchar first",
         {TypeRow("VC", SQL_VARCHAR, N(), I(1)), TypeRow("C", SQL_CHAR, N(), I(1)),
          TypeRow("LVC", SQL_LONGVARCHAR, N(), I(1))},
         "VC:1 C:0 LVC:0"},
        {"long first",
         {TypeRow("LVC", SQL_LONGVARCHAR, N(), I(1)), TypeRow("C", SQL_CHAR, N(), I(1)),
          TypeRow("VC", SQL_VARCHAR, N(), I(1))},
         "VC:1 LVC:0 C:0"},
        {"two integers",
         {TypeRow("I1", SQL_INTEGER, I(0), I(1)), TypeRow("I2", SQL_INTEGER, I(0), I(1))},
         "I1:1 I2:0"},
        {"interval keeps its value", {TypeRow("IV", 101, N(), I(1))}, "IV:1"},
        {"NULL best match counts as best", {TypeRow("I", SQL_INTEGER, N(), N())}, "I:1"},
        {"wide family",
         {TypeRow("WC", SQL_WCHAR, N(), I(1)), TypeRow("WVC", SQL_WVARCHAR, N(), I(1))},
         "WVC:1 WC:0"},
        {"binary family",
         {TypeRow("LVB", SQL_LONGVARBINARY, N(), I(1)), TypeRow("B", SQL_BINARY, N(), I(1)),
          TypeRow("VB", SQL_VARBINARY, N(), I(1))},
         "VB:1 LVB:0 B:0"},
        {"not offered as best",
         {TypeRow("C", SQL_CHAR, N(), I(0)), TypeRow("VC", SQL_VARCHAR, N(), I(1))},
         "VC:1 C:0"},
        {"codes in order",
         {TypeRow("VC", SQL_VARCHAR, N(), I(1)), TypeRow("I", SQL_INTEGER, I(0), I(1)),
          TypeRow("S", SQL_SMALLINT, I(0), I(1))},
         "S:1 I:1 VC:1"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        Adapted types = Adapt(DSI_TYPE_INFO_METADATA, c.m_rows);
        EXPECT_EQ(c.m_expected, ServedRows(*types.m_result));
        // ServedRows does not close the cursor, so this single close comes from the adapter
        // itself.
        EXPECT_EQ(1, types.m_source->m_closeCount);
    }
}

// Follows three rows through all converted columns. Their source order is UI, S, C, but they are
// served by type indicator.
TEST(SchemaResultAdapterTest, TypeInformationConvertsItsCodes)
{
    Adapted types = Adapt(DSI_TYPE_INFO_METADATA, {TypeRow("UI", SQL_INTEGER, I(1), I(1), I(2), I(3)),
                                                   TypeRow("S", SQL_SMALLINT, N(), I(1), I(0), I(7)),
                                                   TypeRow("C", SQL_CHAR, I(0), I(1), I(1), I(0))});
    IResult& result = *types.m_result;
    result.SetCursorType(static_cast<DSICursorType>(0));
    struct Expected
    {
        const char* m_name;
        const char* m_dataType;
        const char* m_nullable;
        const char* m_searchable;
        const char* m_unsigned;
    };
    // Indicators 2, 19 and 129 set the order. Nullable codes 0 and 1 are kept, while 2 becomes
    // NULL. Searchable codes move up by one, so 0 gives 1 and 3 gives 4, and the unknown 7 gives
    // NULL. A NULL unsigned attribute stays NULL but counts as signed for the indicator.
    const Expected kRows[] = {
        {"S", "2", "0", "NULL", "NULL"},
        {"UI", "19", "NULL", "4", "1"},
        {"C", "129", "1", "1", "0"},
    };
    for (const Expected& row : kRows)
    {
        SCOPED_TRACE(row.m_name);
        ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 1));
        EXPECT_EQ(row.m_name, Read(result, 0));
        EXPECT_EQ(row.m_dataType, Read(result, 1));
        EXPECT_EQ(row.m_nullable, Read(result, 6));
        EXPECT_EQ("0", Read(result, 7));
        EXPECT_EQ(row.m_searchable, Read(result, 8));
        EXPECT_EQ(row.m_unsigned, Read(result, 9));
        EXPECT_EQ("0", Read(result, 10));
        EXPECT_EQ("1", Read(result, 11));
        // TypeRow does not fill column 15, so this checks that an unset cell is served as NULL.
        EXPECT_EQ("NULL", Read(result, 15));
    }
    EXPECT_FALSE(result.Move(DSI_DIR_NEXT, 1));
}

// The first restriction is a type indicator and the second a best-match flag. Either may be left
// out, and an empty Variant in first place means any type.
TEST(SchemaResultAdapterTest, TypeInformationRestrictions)
{
    const std::vector<std::vector<FakeValue>> rows = {
        TypeRow("C", SQL_CHAR, N(), I(1)), TypeRow("VC", SQL_VARCHAR, N(), I(1)),
        TypeRow("LVC", SQL_LONGVARCHAR, N(), I(1)), TypeRow("I", SQL_INTEGER, I(0), I(1)),
        TypeRow("I2", SQL_INTEGER, I(0), I(1))};
    struct Case
    {
        std::vector<Variant> m_restrictions;
        const char* m_expected;
        uint32_t m_rowCount;
    };
    // With an indicator given, the row count equals the rows served, as for 129 with true, which
    // gives 1. With only the flag given, the count stays at all 5 rows although 2 or 3 are served,
    // so it is an upper limit there. Indicator 7 matches nothing and gives an empty result, not an
    // error.
    const Case kCases[] = {
        {{}, "I:1 I2:0 VC:1 C:0 LVC:0", 5},
        {{Variant(static_cast<uint16_t>(129)), Variant(true)}, "VC:1", 1},
        {{Variant(static_cast<uint16_t>(129)), Variant(false)}, "C:0 LVC:0", 2},
        {{Variant(static_cast<uint16_t>(129))}, "VC:1 C:0 LVC:0", 3},
        {{Variant(), Variant(true)}, "I:1 VC:1", 5},
        {{Variant(), Variant(false)}, "I2:0 C:0 LVC:0", 5},
        {{Variant(static_cast<uint16_t>(7))}, "", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        Adapted types = Adapt(DSI_TYPE_INFO_METADATA, rows, c.m_restrictions);
        EXPECT_EQ(c.m_expected, ServedRows(*types.m_result));
        EXPECT_EQ(c.m_rowCount, types.m_result->GetRowCount());
    }
}

// Type information keeps its own cursor and cell bytes, so row movement, partial reads and column
// flags are tested separately from the forwarding adapters.
TEST(SchemaResultAdapterTest, TypeInformationCursorAndPieces)
{
    Adapted types = Adapt(DSI_TYPE_INFO_METADATA, {TypeRow("I", SQL_INTEGER, I(0), I(1))});
    IResult& result = *types.m_result;
    EXPECT_TRUE(result.HasRowCount());
    EXPECT_EQ(DSI_RESULT_SET, result.GetResultType());
    result.SetCursorType(static_cast<DSICursorType>(0));
    ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 1));
    // Cells are read in pieces as raw bytes; a binary output shows the lengths.
    AutoPtr<SqlTypeMetadata> binary =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARBINARY);
    AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(binary.Get());
    // The cell holds two bytes, so offset 2 is its end and offset 3 lies beyond it. Both give zero
    // bytes and report that nothing is left.
    EXPECT_FALSE(result.RetrieveData(1, data.Get(), 2, 10));
    EXPECT_EQ(0u, data->GetLength());
    EXPECT_FALSE(result.RetrieveData(1, data.Get(), 3, 10));
    EXPECT_EQ(0u, data->GetLength());
    // One of the two bytes is delivered, so the call returns true.
    EXPECT_TRUE(result.RetrieveData(1, data.Get(), 0, 1));
    EXPECT_EQ(1u, data->GetLength());
    // SQL_INTEGER has the indicator 3, and finding it in the first byte relies on little-endian
    // order.
    EXPECT_EQ(3, *static_cast<uint8_t*>(data->GetBuffer()));
    // Offset 1 reaches the last byte, so the same size now returns false.
    EXPECT_FALSE(result.RetrieveData(1, data.Get(), 1, 1));
    EXPECT_EQ(1u, data->GetLength());
    EXPECT_FALSE(result.RetrieveData(1, data.Get(), 0, -1));
    EXPECT_EQ(2u, data->GetLength());
    result.CloseCursor();
    // A closed cursor serves no rows until SetCursorType is called again, which starts over at the
    // first row.
    EXPECT_FALSE(result.Move(DSI_DIR_NEXT, 1));
    result.SetCursorType(static_cast<DSICursorType>(0));
    ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 1));
    EXPECT_EQ("I", Read(result, 0));
    result.SetDataNeeded(4, true);
    EXPECT_TRUE(result.GetDataNeeded(4));
    // Flags are kept for each column, so setting column 4 leaves column 5 unmarked.
    EXPECT_FALSE(result.GetDataNeeded(5));
    result.SetDataNeeded(4, false);
    EXPECT_FALSE(result.GetDataNeeded(4));

    // A source without rows is a valid input: the count is 0 and the first Move returns false.
    Adapted empty = Adapt(DSI_TYPE_INFO_METADATA, {});
    EXPECT_EQ(0u, empty.m_result->GetRowCount());
    empty.m_result->SetCursorType(static_cast<DSICursorType>(0));
    EXPECT_FALSE(empty.m_result->Move(DSI_DIR_NEXT, 1));
}

// The type information adapter reads its source while it is being created, so an error there
// happens before the caller holds any result. Both objects must then be released by the code that
// built them.
TEST(SchemaResultAdapterTest, AFailureWhileFillingDeletesAdapterAndResult)
{
    // Declared before the source, which is given its address, so that the flag still exists when
    // the source is deleted.
    bool deleted = false;
    const Layout& layout = LayoutOf(DSI_TYPE_INFO_METADATA);
    FakeCatalogResult* source = new FakeCatalogResult(
        layout.m_count, layout.m_types,
        {TypeRow("I", SQL_INTEGER, I(0), I(1)), TypeRow("J", SQL_INTEGER, I(0), I(1))}, &deleted);
    // Must be set before the factory call, because the rows are read during that call and the
    // source no longer exists after it.
    source->m_failAtRow = 1;
    const auto caught = CatchError(
        [&]()
        {
            // The AutoPtr takes the source over inside the lambda; from then on the raw pointer
            // must not be used, and only the flag tells what happened to the object.
            SchemaResultAdapterFactory::AdaptResultForAPI(DSI_CLIENT_API_OLEDB, DSI_TYPE_INFO_METADATA, {},
                                                          AutoPtr<IResult>(source));
        });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("GenErr", caught.m_key);
    // ASan reports the adapter if it leaked.
    EXPECT_TRUE(deleted);
}

} // namespace
