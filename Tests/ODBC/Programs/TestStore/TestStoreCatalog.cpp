/*
 * Builds the rows that answer catalog calls and hands them, with the caller's restrictions, to a
 * metadata source. MakeSource chooses the rows by table identifier. Column rows come partly from
 * the typed columns themselves and partly from a fixed table, and both go through ColumnCells,
 * which starts from TableCells. Table types and type information have sources of their own.
 * Nothing is kept between calls, so each call builds its rows anew.
 */
#include "TestStoreCatalog.h"

#include "TestStoreMetadataSource.h"
#include "TestStoreTypeInfoSource.h"
#include "TestStoreTypes.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSITableTypeOnlyMetadataSource.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

const wchar_t kCatalog[] = L"TESTSTORE";

struct TableRow
{
    const wchar_t* schema;
    const wchar_t* name;
    const wchar_t* type;
    const wchar_t* remarks;
};

// The two REPORTS names differ only where one has an underscore. In a search pattern an underscore
// matches any single character, so GENERATED_TOTALS finds both unless it is escaped.
const TableRow kTables[] = {
    {L"REPORTS", L"GENERATED_TOTALS", L"VIEW", nullptr},
    {L"REPORTS", L"GENERATEDXTOTALS", L"TABLE", nullptr},
    {L"STORE", L"ALL_TYPES", L"TABLE", L"One column of every SQL type"},
    {L"STORE", L"GENERATED", L"TABLE", L"The rows of ROWS n"},
};

// Kept by hand beside kTables: a schema added there has to be added here as well, or the list of
// schemas will lack it.
const wchar_t* const kSchemas[] = {L"REPORTS", L"STORE"};

// The columns of GENERATED as its result describes them.
struct ColumnRow
{
    const wchar_t* name;
    int16_t type;
    const wchar_t* typeName;
    int32_t size;
    int32_t bufferLength;
    int32_t nullable;
};

const ColumnRow kGeneratedColumns[] = {
    {L"ID", SQL_INTEGER, L"INTEGER", 10, 4, SQL_NO_NULLS},
    {L"NAME", SQL_VARCHAR, L"VARCHAR", 20, 20, SQL_NULLABLE},
    {L"AMOUNT", SQL_DOUBLE, L"DOUBLE", 15, 8, SQL_NO_NULLS},
};

TestStoreCatalogRow TableCells(const wchar_t* in_schema, const wchar_t* in_table)
{
    TestStoreCatalogRow row;
    row[TAG_TABLE_CAT] = TestStoreCell::Text(kCatalog);
    row[TAG_TABLE_SCHEM] = TestStoreCell::Text(in_schema);
    row[TAG_TABLE_NAME] = TestStoreCell::Text(in_table);
    return row;
}

int16_t ReportedType(int16_t in_type, bool in_isODBC3)
{
    // The ODBC 3 codes 91 to 93 lie 82 above the ODBC 2 codes 9 to 11, so time goes from 92 to 10.
    // Types outside that range pass unchanged.
    return (!in_isODBC3 && (in_type >= SQL_TYPE_DATE) && (in_type <= SQL_TYPE_TIMESTAMP))
               ? static_cast<int16_t>(in_type - 82)
               : in_type;
}

TestStoreCatalogRow ColumnCells(const wchar_t* in_table, const varav_wstring& in_name, int16_t in_type,
                                const varav_wstring& in_typeName, int32_t in_size, int32_t in_nullable,
                                int32_t in_position, bool in_isODBC3)
{
    // The schema is fixed, so this serves tables of STORE and cannot describe one of REPORTS.
    TestStoreCatalogRow row = TableCells(L"STORE", in_table);
    row[TAG_COLUMN_NAME].text = in_name;
    row[TAG_DATA_TYPE] = TestStoreCell::Number(ReportedType(in_type, in_isODBC3));
    row[TAG_TYPE_NAME].text = in_typeName;
    row[TAG_COLUMN_SIZE] = TestStoreCell::Number(in_size);
    row[TAG_NULLABLE] = TestStoreCell::Number(in_nullable);
    row[TAG_ORDINAL_POSITION] = TestStoreCell::Number(in_position);
    row[TAG_IS_NULLABLE] = TestStoreCell::Text((SQL_NO_NULLS == in_nullable) ? L"NO" : L"YES");
    return row;
}

std::vector<TestStoreCatalogRow> Columns(bool in_isODBC3)
{
    std::vector<TestStoreCatalogRow> rows;
    // Ordered by schema, table and position: ALL_TYPES before GENERATED.
    AutoPtr<DSIResultSetColumns> typed = TestStoreTypes::MakeColumns();
    for (uint16_t i = 0; i < typed->GetColumnCount(); ++i)
    {
        IColumn* column = typed->GetColumn(i);
        // An unnamed column gets no row, but the position still comes from the index: if the
        // second of three columns is unnamed, the other two are reported at 1 and 3.
        if (column->IsUnnamed())
        {
            continue;
        }
        varav_wstring name;
        column->GetName(name);
        SqlTypeMetadata* metadata = column->GetMetadata();
        rows.push_back(ColumnCells(L"ALL_TYPES", name, metadata->GetSqlType(), metadata->GetTypeName(),
                                   static_cast<int32_t>(column->GetColumnSize()), column->IsNullable(),
                                   static_cast<int32_t>(i) + 1, in_isODBC3));
    }
    int32_t position = 0;
    for (const ColumnRow& column : kGeneratedColumns)
    {
        // The position is raised before use, so ID, NAME and AMOUNT get 1, 2 and 3.
        TestStoreCatalogRow row =
            ColumnCells(L"GENERATED", varav_wstring(column.name), column.type, varav_wstring(column.typeName),
                        column.size, column.nullable, ++position, in_isODBC3);
        // Added afterwards because ColumnCells takes no buffer length; the rows of ALL_TYPES leave
        // this cell as it was created.
        row[TAG_BUFFER_LENGTH] = TestStoreCell::Number(column.bufferLength);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

DSIMetadataSource* TestStoreCatalog::MakeSource(DSIMetadataTableID in_tableId,
                                                const DSIMetadataRestrictions& in_restrictions,
                                                bool in_isODBC3)
{
    std::vector<TestStoreCatalogRow> rows;
    switch (in_tableId)
    {
    case TABLES_METADATA:
        for (const TableRow& table : kTables)
        {
            TestStoreCatalogRow row = TableCells(table.schema, table.name);
            row[TAG_TABLE_TYPE] = TestStoreCell::Text(table.type);
            row[TAG_REMARKS] = TestStoreCell::Text(table.remarks);
            rows.push_back(row);
        }
        break;
    case CATALOG_ONLY_METADATA:
        // One row that names the catalog, with null for schema and table.
        rows.push_back(TableCells(nullptr, nullptr));
        break;
    case SCHEMA_ONLY_METADATA:
        for (const wchar_t* schema : kSchemas)
        {
            TestStoreCatalogRow row = TableCells(schema, nullptr);
            rows.push_back(row);
        }
        break;
    case TABLETYPE_ONLY_METADATA:
        // This source is given no rows, only the restrictions, so it returns here and does not
        // pass through the common end.
        return new DSITableTypeOnlyMetadataSource(in_restrictions);
    case COLUMNS_METADATA:
        rows = Columns(in_isODBC3);
        break;
    case PRIMARY_KEYS_METADATA:
    {
        TestStoreCatalogRow row;
        row[TAG_PKTABLE_CAT] = TestStoreCell::Text(kCatalog);
        row[TAG_PKTABLE_SCHEM] = TestStoreCell::Text(L"STORE");
        row[TAG_PKTABLE_NAME] = TestStoreCell::Text(L"GENERATED");
        row[TAG_PKCOLUMN_NAME] = TestStoreCell::Text(L"ID");
        // Key columns are numbered from 1, and this key has a single column.
        row[TAG_KEY_SEQ] = TestStoreCell::Number(1);
        row[TAG_PK_NAME] = TestStoreCell::Text(L"PK_GENERATED");
        rows.push_back(row);
        break;
    }
    case TYPE_INFO_METADATA:
        return new TestStoreTypeInfoSource(in_restrictions, in_isODBC3);
    default:
        // Null means that this kind has no rows, not that the call failed; a caller has to test
        // for it before using the source.
        return nullptr;
    }
    // The rows are moved into the new source, which the caller must delete.
    return new TestStoreMetadataSource(in_restrictions, std::move(rows));
}

} // namespace TestStore
} // namespace Varav
