/*
 * Builds the column descriptions for the result set of each catalog function from static tables.
 * kTags describes a column once per tag (name, SQL type, size, nullability), and kLayouts gives,
 * per metadata table, the ordered tags that make up its result.
 * PopulateDSIOutputMetadataColumnList walks one layout and has CreateDSIMetadataColumn make each
 * column, which looks up the tag, asks the connection for a name length where the row calls for
 * it, and adjusts the name to the table. A new column needs both a kTags row and a place in a
 * layout.
 */
#include "DSI/DSIOutputMetadataColumnFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIMaxLength.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "DSI/DSIException.h"
#include "Support/AutoVector.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// A size of 0 with no property: the size comes from the SQL type.
struct TagRow
{
    // Search key for FindTag. The rows are found by this value and not by position, so their order
    // is free.
    int32_t tag;
    const wchar_t* name;
    // ODBC type code from which the type metadata is created.
    int16_t sqlType;
    uint32_t size;
    // Key of the connection property that holds the length limit. The test is for 0 or above, so a
    // property whose key is 0 still counts.
    int32_t maxLengthProperty; // -1: none
    // Reported as SQL_NULLABLE or SQL_NO_NULLS in every layout that uses the tag. The tags that
    // some layout marks alwaysNull are all nullable here, and a new one should be too.
    bool nullable;
};

// A change to a row reaches every layout that lists its tag. Several rows borrow a limit: PK_NAME,
// FK_NAME, INDEX_NAME and FILTER_CONDITION use the column name length, GRANTOR and GRANTEE the
// user name length. FindTag stops at the first match, so a second row for the same tag would have
// no effect.
const TagRow kTags[] = {
    {TAG_TABLE_CAT, L"TABLE_CAT", SQL_WVARCHAR, 0, DSI_CONN_MAX_CATALOG_NAME_LEN, true},
    {TAG_TABLE_SCHEM, L"TABLE_SCHEM", SQL_WVARCHAR, 0, DSI_CONN_MAX_SCHEMA_NAME_LEN, true},
    {TAG_TABLE_NAME, L"TABLE_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_TABLE_NAME_LEN, true},
    {TAG_TABLE_TYPE, L"TABLE_TYPE", SQL_WVARCHAR, 32, -1, true},
    {TAG_REMARKS, L"REMARKS", SQL_WVARCHAR, 254, -1, true},
    {TAG_PROCEDURE_NAME, L"PROCEDURE_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_PROCEDURE_NAME_LEN, false},
    {TAG_NUM_INPUT_PARAMS, L"NUM_INPUT_PARAMS", SQL_INTEGER, 0, -1, true},
    {TAG_NUM_OUTPUT_PARAMS, L"NUM_OUTPUT_PARAMS", SQL_INTEGER, 0, -1, true},
    {TAG_NUM_RESULT_SETS, L"NUM_RESULT_SETS", SQL_INTEGER, 0, -1, true},
    {TAG_PROCEDURE_TYPE, L"PROCEDURE_TYPE", SQL_SMALLINT, 0, -1, true},
    {TAG_COLUMN_NAME, L"COLUMN_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, false},
    {TAG_GRANTOR, L"GRANTOR", SQL_WVARCHAR, 0, DSI_CONN_MAX_USER_NAME_LEN, true},
    {TAG_GRANTEE, L"GRANTEE", SQL_WVARCHAR, 0, DSI_CONN_MAX_USER_NAME_LEN, false},
    {TAG_PRIVILEGE, L"PRIVILEGE", SQL_WVARCHAR, 32, -1, false},
    {TAG_IS_GRANTABLE, L"IS_GRANTABLE", SQL_WVARCHAR, 3, -1, true},
    {TAG_DATA_TYPE, L"DATA_TYPE", SQL_SMALLINT, 0, -1, false},
    {TAG_TYPE_NAME, L"TYPE_NAME", SQL_WVARCHAR, 128, -1, false},
    {TAG_COLUMN_SIZE, L"COLUMN_SIZE", SQL_INTEGER, 0, -1, true},
    {TAG_BUFFER_LENGTH, L"BUFFER_LENGTH", SQL_INTEGER, 0, -1, true},
    {TAG_DECIMAL_DIGITS, L"DECIMAL_DIGITS", SQL_SMALLINT, 0, -1, true},
    {TAG_NUM_PREC_RADIX, L"NUM_PREC_RADIX", SQL_INTEGER, 0, -1, true},
    {TAG_NULLABLE, L"NULLABLE", SQL_SMALLINT, 0, -1, false},
    {TAG_COLUMN_DEF, L"COLUMN_DEF", SQL_WVARCHAR, 4000, -1, true},
    {TAG_SQL_DATA_TYPE, L"SQL_DATA_TYPE", SQL_SMALLINT, 0, -1, false},
    {TAG_SQL_DATETIME_SUB, L"SQL_DATETIME_SUB", SQL_SMALLINT, 0, -1, true},
    {TAG_CHAR_OCTET_LENGTH, L"CHAR_OCTET_LENGTH", SQL_INTEGER, 0, -1, true},
    {TAG_ORDINAL_POSITION, L"ORDINAL_POSITION", SQL_INTEGER, 0, -1, false},
    {TAG_IS_NULLABLE, L"IS_NULLABLE", SQL_WVARCHAR, 254, -1, true},
    {TAG_COLUMN_TYPE, L"COLUMN_TYPE", SQL_SMALLINT, 0, -1, false},
    {TAG_PKTABLE_CAT, L"PKTABLE_CAT", SQL_WVARCHAR, 0, DSI_CONN_MAX_CATALOG_NAME_LEN, true},
    {TAG_PKTABLE_SCHEM, L"PKTABLE_SCHEM", SQL_WVARCHAR, 0, DSI_CONN_MAX_SCHEMA_NAME_LEN, true},
    {TAG_PKTABLE_NAME, L"PKTABLE_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_TABLE_NAME_LEN, false},
    {TAG_PKCOLUMN_NAME, L"PKCOLUMN_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, false},
    {TAG_PK_NAME, L"PK_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, true},
    {TAG_FKTABLE_CAT, L"FKTABLE_CAT", SQL_WVARCHAR, 0, DSI_CONN_MAX_CATALOG_NAME_LEN, true},
    {TAG_FKTABLE_SCHEM, L"FKTABLE_SCHEM", SQL_WVARCHAR, 0, DSI_CONN_MAX_SCHEMA_NAME_LEN, true},
    {TAG_FKTABLE_NAME, L"FKTABLE_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_TABLE_NAME_LEN, false},
    {TAG_FKCOLUMN_NAME, L"FKCOLUMN_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, false},
    {TAG_KEY_SEQ, L"KEY_SEQ", SQL_SMALLINT, 0, -1, false},
    {TAG_UPDATE_RULE, L"UPDATE_RULE", SQL_SMALLINT, 0, -1, true},
    {TAG_DELETE_RULE, L"DELETE_RULE", SQL_SMALLINT, 0, -1, true},
    {TAG_FK_NAME, L"FK_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, true},
    {TAG_DEFERRABILITY, L"DEFERRABILITY", SQL_SMALLINT, 0, -1, true},
    {TAG_NON_UNIQUE, L"NON_UNIQUE", SQL_SMALLINT, 0, -1, true},
    {TAG_INDEX_QUALIFIER, L"INDEX_QUALIFIER", SQL_WVARCHAR, 0, DSI_CONN_MAX_IDENTIFIER_LEN, true},
    {TAG_INDEX_NAME, L"INDEX_NAME", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, true},
    {TAG_TYPE, L"TYPE", SQL_SMALLINT, 0, -1, false},
    {TAG_ASC_OR_DESC, L"ASC_OR_DESC", SQL_WCHAR, 1, -1, true},
    {TAG_CARDINALITY, L"CARDINALITY", SQL_INTEGER, 0, -1, true},
    {TAG_PAGES, L"PAGES", SQL_INTEGER, 0, -1, true},
    {TAG_FILTER_CONDITION, L"FILTER_CONDITION", SQL_WVARCHAR, 0, DSI_CONN_MAX_COLUMN_NAME_LEN, true},
    {TAG_LITERAL_PREFIX, L"LITERAL_PREFIX", SQL_WVARCHAR, 32, -1, true},
    {TAG_LITERAL_SUFFIX, L"LITERAL_SUFFIX", SQL_WVARCHAR, 32, -1, true},
    {TAG_CREATE_PARAMS, L"CREATE_PARAMS", SQL_WVARCHAR, 32, -1, true},
    {TAG_CASE_SENSITIVE, L"CASE_SENSITIVE", SQL_SMALLINT, 0, -1, false},
    {TAG_SEARCHABLE, L"SEARCHABLE", SQL_SMALLINT, 0, -1, false},
    {TAG_UNSIGNED_ATTRIBUTE, L"UNSIGNED_ATTRIBUTE", SQL_SMALLINT, 0, -1, true},
    {TAG_FIXED_PREC_SCALE, L"FIXED_PREC_SCALE", SQL_SMALLINT, 0, -1, false},
    {TAG_AUTO_UNIQUE_VALUE, L"AUTO_UNIQUE_VALUE", SQL_SMALLINT, 0, -1, true},
    {TAG_LOCAL_TYPE_NAME, L"LOCAL_TYPE_NAME", SQL_WVARCHAR, 128, -1, true},
    {TAG_MINIMUM_SCALE, L"MINIMUM_SCALE", SQL_SMALLINT, 0, -1, true},
    {TAG_MAXIMUM_SCALE, L"MAXIMUM_SCALE", SQL_SMALLINT, 0, -1, true},
    {TAG_INTERVAL_PRECISION, L"INTERVAL_PRECISION", SQL_SMALLINT, 0, -1, true},
    {TAG_SCOPE, L"SCOPE", SQL_SMALLINT, 0, -1, true},
    {TAG_PSEUDO_COLUMN, L"PSEUDO_COLUMN", SQL_SMALLINT, 0, -1, true},
    {TAG_IS_RESULT_SET_COLUMN, L"IS RESULT SET COLUMN", SQL_SMALLINT, 0, -1, false},
    {TAG_USER_DATA_TYPE, L"USER_DATA_TYPE", SQL_SMALLINT, 0, -1, false},
};

// One column of a layout: its tag and whether the result answers NULL itself.
struct LayoutColumn
{
    DSIOutputMetadataColumnTag tag;
    // Passed on as DERIVED_COLUMN_NULL. The column still takes its place in the result, so the
    // columns after it keep their numbers.
    bool alwaysNull;
};

// Array order is result column order in this and the following layouts. Applications bind catalog
// columns by number, so inserting or moving an entry changes what they read; here TABLE_TYPE must
// stay column 4.
const LayoutColumn kTables[] = {{TAG_TABLE_CAT, false},
                                {TAG_TABLE_SCHEM, false},
                                {TAG_TABLE_NAME, false},
                                {TAG_TABLE_TYPE, false},
                                {TAG_REMARKS, false}};
// The catalog, schema and table type lists are special forms of SQLTables. They keep its five
// columns and answer NULL in those that the list does not enumerate.
const LayoutColumn kCatalogs[] = {{TAG_TABLE_CAT, false},
                                  {TAG_TABLE_SCHEM, true},
                                  {TAG_TABLE_NAME, true},
                                  {TAG_TABLE_TYPE, true},
                                  {TAG_REMARKS, true}};
const LayoutColumn kSchemas[] = {{TAG_TABLE_CAT, true},
                                 {TAG_TABLE_SCHEM, false},
                                 {TAG_TABLE_NAME, true},
                                 {TAG_TABLE_TYPE, true},
                                 {TAG_REMARKS, true}};
const LayoutColumn kTableTypes[] = {{TAG_TABLE_CAT, true},
                                    {TAG_TABLE_SCHEM, true},
                                    {TAG_TABLE_NAME, true},
                                    {TAG_TABLE_TYPE, false},
                                    {TAG_REMARKS, true}};
// Lists catalog and schema pairs, so two of the five columns carry data. Its table id comes last
// in kLayouts, away from the other list forms.
const LayoutColumn kCatalogSchemas[] = {{TAG_TABLE_CAT, false},
                                        {TAG_TABLE_SCHEM, false},
                                        {TAG_TABLE_NAME, true},
                                        {TAG_TABLE_TYPE, true},
                                        {TAG_REMARKS, true}};
const LayoutColumn kTablePrivileges[] = {
    {TAG_TABLE_CAT, false}, {TAG_TABLE_SCHEM, false}, {TAG_TABLE_NAME, false},  {TAG_GRANTOR, false},
    {TAG_GRANTEE, false},   {TAG_PRIVILEGE, false},   {TAG_IS_GRANTABLE, false}};
// The first 18 entries are the standard SQLColumns result. USER_DATA_TYPE is an addition and
// therefore comes after them, as column 19, where it moves no standard column.
const LayoutColumn kColumns[] = {
    {TAG_TABLE_CAT, false},         {TAG_TABLE_SCHEM, false},      {TAG_TABLE_NAME, false},
    {TAG_COLUMN_NAME, false},       {TAG_DATA_TYPE, false},        {TAG_TYPE_NAME, false},
    {TAG_COLUMN_SIZE, false},       {TAG_BUFFER_LENGTH, false},    {TAG_DECIMAL_DIGITS, false},
    {TAG_NUM_PREC_RADIX, false},    {TAG_NULLABLE, false},         {TAG_REMARKS, false},
    {TAG_COLUMN_DEF, false},        {TAG_SQL_DATA_TYPE, false},    {TAG_SQL_DATETIME_SUB, false},
    {TAG_CHAR_OCTET_LENGTH, false}, {TAG_ORDINAL_POSITION, false}, {TAG_IS_NULLABLE, false},
    {TAG_USER_DATA_TYPE, false}};
// Same as the table privileges with COLUMN_NAME put in as column 4, which moves GRANTOR and the
// rest up by one.
const LayoutColumn kColumnPrivileges[] = {
    {TAG_TABLE_CAT, false}, {TAG_TABLE_SCHEM, false}, {TAG_TABLE_NAME, false}, {TAG_COLUMN_NAME, false},
    {TAG_GRANTOR, false},   {TAG_GRANTEE, false},     {TAG_PRIVILEGE, false},  {TAG_IS_GRANTABLE, false}};
// FK_NAME is column 12 and PK_NAME column 13, as ODBC orders them, although the primary key
// columns come first at the start.
const LayoutColumn kForeignKeys[] = {
    {TAG_PKTABLE_CAT, false},   {TAG_PKTABLE_SCHEM, false}, {TAG_PKTABLE_NAME, false},
    {TAG_PKCOLUMN_NAME, false}, {TAG_FKTABLE_CAT, false},   {TAG_FKTABLE_SCHEM, false},
    {TAG_FKTABLE_NAME, false},  {TAG_FKCOLUMN_NAME, false}, {TAG_KEY_SEQ, false},
    {TAG_UPDATE_RULE, false},   {TAG_DELETE_RULE, false},   {TAG_FK_NAME, false},
    {TAG_PK_NAME, false},       {TAG_DEFERRABILITY, false}};
// Uses the PKTABLE tags, the same ones the filter factory uses for this table, so filter and
// column agree on the tag. ColumnName gives them their plain TABLE_ names.
const LayoutColumn kPrimaryKeys[] = {{TAG_PKTABLE_CAT, false},  {TAG_PKTABLE_SCHEM, false},
                                     {TAG_PKTABLE_NAME, false}, {TAG_PKCOLUMN_NAME, false},
                                     {TAG_KEY_SEQ, false},      {TAG_PK_NAME, false}};
// The result has no catalog, schema or table name column, although the filter factory makes
// filters with those tags for this table.
const LayoutColumn kSpecialColumns[] = {{TAG_SCOPE, false},          {TAG_COLUMN_NAME, false},
                                        {TAG_DATA_TYPE, false},      {TAG_TYPE_NAME, false},
                                        {TAG_COLUMN_SIZE, false},    {TAG_BUFFER_LENGTH, false},
                                        {TAG_DECIMAL_DIGITS, false}, {TAG_PSEUDO_COLUMN, false}};
const LayoutColumn kStatistics[] = {{TAG_TABLE_CAT, false},
                                    {TAG_TABLE_SCHEM, false},
                                    {TAG_TABLE_NAME, false},
                                    {TAG_NON_UNIQUE, false},
                                    {TAG_INDEX_QUALIFIER, false},
                                    {TAG_INDEX_NAME, false},
                                    {TAG_TYPE, false},
                                    {TAG_ORDINAL_POSITION, false},
                                    {TAG_COLUMN_NAME, false},
                                    {TAG_ASC_OR_DESC, false},
                                    {TAG_CARDINALITY, false},
                                    {TAG_PAGES, false},
                                    {TAG_FILTER_CONDITION, false}};
// Shares the catalog and schema tags with the table layouts; ColumnName renames them for
// procedures.
const LayoutColumn kProcedures[] = {{TAG_TABLE_CAT, false},         {TAG_TABLE_SCHEM, false},
                                    {TAG_PROCEDURE_NAME, false},    {TAG_NUM_INPUT_PARAMS, false},
                                    {TAG_NUM_OUTPUT_PARAMS, false}, {TAG_NUM_RESULT_SETS, false},
                                    {TAG_REMARKS, false},           {TAG_PROCEDURE_TYPE, false}};
// The 19 standard SQLProcedureColumns entries come first, followed by two additions:
// IS_RESULT_SET_COLUMN as column 20 and USER_DATA_TYPE as column 21.
const LayoutColumn kProcedureColumns[] = {
    {TAG_TABLE_CAT, false},        {TAG_TABLE_SCHEM, false},          {TAG_PROCEDURE_NAME, false},
    {TAG_COLUMN_NAME, false},      {TAG_COLUMN_TYPE, false},          {TAG_DATA_TYPE, false},
    {TAG_TYPE_NAME, false},        {TAG_COLUMN_SIZE, false},          {TAG_BUFFER_LENGTH, false},
    {TAG_DECIMAL_DIGITS, false},   {TAG_NUM_PREC_RADIX, false},       {TAG_NULLABLE, false},
    {TAG_REMARKS, false},          {TAG_COLUMN_DEF, false},           {TAG_SQL_DATA_TYPE, false},
    {TAG_SQL_DATETIME_SUB, false}, {TAG_CHAR_OCTET_LENGTH, false},    {TAG_ORDINAL_POSITION, false},
    {TAG_IS_NULLABLE, false},      {TAG_IS_RESULT_SET_COLUMN, false}, {TAG_USER_DATA_TYPE, false}};
// TYPE_NAME comes before DATA_TYPE here, the reverse of the column layouts. The 19 standard
// SQLGetTypeInfo entries are followed by USER_DATA_TYPE as column 20.
const LayoutColumn kTypeInfo[] = {
    {TAG_TYPE_NAME, false},          {TAG_DATA_TYPE, false},        {TAG_COLUMN_SIZE, false},
    {TAG_LITERAL_PREFIX, false},     {TAG_LITERAL_SUFFIX, false},   {TAG_CREATE_PARAMS, false},
    {TAG_NULLABLE, false},           {TAG_CASE_SENSITIVE, false},   {TAG_SEARCHABLE, false},
    {TAG_UNSIGNED_ATTRIBUTE, false}, {TAG_FIXED_PREC_SCALE, false}, {TAG_AUTO_UNIQUE_VALUE, false},
    {TAG_LOCAL_TYPE_NAME, false},    {TAG_MINIMUM_SCALE, false},    {TAG_MAXIMUM_SCALE, false},
    {TAG_SQL_DATA_TYPE, false},      {TAG_SQL_DATETIME_SUB, false}, {TAG_NUM_PREC_RADIX, false},
    {TAG_INTERVAL_PRECISION, false}, {TAG_USER_DATA_TYPE, false}};

// A view of one of the arrays above, which differ in length. It owns nothing; the arrays are
// static and outlive it.
struct Layout
{
    const LayoutColumn* columns;
    size_t count;
};

// Taking the array by reference lets the compiler deduce N, so the count follows the array when
// entries are added. MakeLayout(kTables) gives a count of 5.
template <size_t N> constexpr Layout MakeLayout(const LayoutColumn (&in_columns)[N])
{
    return Layout{in_columns, N};
}

// Indexed by table id.
const Layout kLayouts[] = {
    MakeLayout(kTables),           MakeLayout(kCatalogs),        MakeLayout(kSchemas),
    MakeLayout(kTableTypes),       MakeLayout(kTablePrivileges), MakeLayout(kColumns),
    MakeLayout(kColumnPrivileges), MakeLayout(kForeignKeys),     MakeLayout(kPrimaryKeys),
    MakeLayout(kSpecialColumns),   MakeLayout(kStatistics),      MakeLayout(kProcedures),
    MakeLayout(kProcedureColumns), MakeLayout(kTypeInfo),        MakeLayout(kCatalogSchemas)};

// Scans kTags from the start and returns null for a tag without a row, which the caller must
// check. The result points into the static table and must not be freed.
const TagRow* FindTag(int32_t in_tag)
{
    for (const TagRow& row : kTags)
    {
        if (row.tag == in_tag)
        {
            return &row;
        }
    }
    return nullptr;
}

// Gives the name a column shows in a particular result, since one tag serves several tables.
// TAG_TABLE_CAT reads PROCEDURE_CAT for the two procedure tables and TABLE_CAT elsewhere.
const wchar_t* ColumnName(const TagRow& in_row, DSIMetadataTableID in_tableId)
{
    const bool procedures = (PROCEDURES_METADATA == in_tableId) || (PROCEDURE_COLUMNS_METADATA == in_tableId);
    switch (in_row.tag)
    {
    case TAG_TABLE_CAT:
        return procedures ? L"PROCEDURE_CAT" : in_row.name;
    case TAG_TABLE_SCHEM:
        return procedures ? L"PROCEDURE_SCHEM" : in_row.name;
    case TAG_PKTABLE_CAT:
        // Only the foreign key result shows two tables side by side and needs the PK prefix. For
        // PRIMARY_KEYS_METADATA the four PK tags become TABLE_CAT, TABLE_SCHEM, TABLE_NAME and
        // COLUMN_NAME.
        return (FOREIGN_KEYS_METADATA == in_tableId) ? in_row.name : L"TABLE_CAT";
    case TAG_PKTABLE_SCHEM:
        return (FOREIGN_KEYS_METADATA == in_tableId) ? in_row.name : L"TABLE_SCHEM";
    case TAG_PKTABLE_NAME:
        return (FOREIGN_KEYS_METADATA == in_tableId) ? in_row.name : L"TABLE_NAME";
    case TAG_PKCOLUMN_NAME:
        return (FOREIGN_KEYS_METADATA == in_tableId) ? in_row.name : L"COLUMN_NAME";
    default:
        return in_row.name;
    }
}

} // namespace

// Appends to io_columns in layout order and does not clear it first. If a column fails with an
// exception, those already added stay in the vector.
void DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
    IStatement* in_statement, DSIMetadataTableID in_tableId, bool in_naming,
    std::vector<DSIOutputMetadataColumn*>& io_columns)
{
    // As an unsigned value a negative id becomes very large, so the single comparison below
    // rejects both ends. With 15 layouts, 0 to 14 pass, while 15 and -1 (4294967295) throw.
    const uint32_t index = static_cast<uint32_t>(in_tableId);
    if (index >= sizeof(kLayouts) / sizeof(kLayouts[0]))
    {
        throw DSIException(L"InvalidMetadataTableID",
                           std::vector<varav_wstring>(
                               1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tableId))),
                           -1, -1);
    }
    // This works only while the order of kLayouts matches the values of DSIMetadataTableID. A new
    // id needs its layout at exactly that position, or later tables get the wrong columns.
    const Layout& layout = kLayouts[index];
    for (size_t i = 0; i < layout.count; ++i)
    {
        const LayoutColumn& column = layout.columns[i];
        AutoPtr<DSIOutputMetadataColumn> made =
            CreateDSIMetadataColumn(in_statement, in_tableId, column.tag,
                                    column.alwaysNull ? DERIVED_COLUMN_NULL : DERIVED_COLUMN_NONE, in_naming);
        // The AutoPtr keeps the column until the vector has it, so a failed push_back does not
        // leak.
        io_columns.push_back(made.Get());
        made.Detach();
    }
}

// Builds one column from its kTags row: first the length, then the column metadata, then the type
// metadata, and last the object that joins them with the tag and derived id.
AutoPtr<DSIOutputMetadataColumn> DSIOutputMetadataColumnFactory::CreateDSIMetadataColumn(
    IStatement* in_statement, DSIMetadataTableID in_tableId, DSIOutputMetadataColumnTag in_tag,
    DSIDerivedMetadataColumnID in_derivedId, bool)
{
    const TagRow* row = FindTag(static_cast<int32_t>(in_tag));
    // An unknown tag is refused before anything is allocated, and its number goes into the
    // message.
    if (nullptr == row)
    {
        throw DSIException(
            L"InvalidColumnTag",
            std::vector<varav_wstring>(1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tag))),
            -1, -1);
    }
    uint32_t size = row->size;
    // A property limit replaces the row's size. If the connection answers 128 for
    // DSI_CONN_MAX_TABLE_NAME_LEN, TABLE_NAME gets length 128; TABLE_TYPE has no property and
    // keeps its 32.
    if (row->maxLengthProperty >= 0)
    {
        size = GetMaxLength(in_statement, static_cast<DSIConnPropertyKey>(row->maxLengthProperty));
    }
    AutoPtr<DSIColumnMetadata> columnMetadata(new DSIColumnMetadata());
    const varav_wstring name(ColumnName(*row, in_tableId));
    // Label and name are both the adjusted name, so asking for either gives the same text.
    columnMetadata->m_label = name;
    columnMetadata->m_name = name;
    columnMetadata->m_autoUnique = false;
    columnMetadata->m_caseSensitive = false;
    columnMetadata->m_unnamed = false;
    columnMetadata->m_nullable = row->nullable ? SQL_NULLABLE : SQL_NO_NULLS;
    // In ODBC terms the column cannot be used in a WHERE clause and cannot be written.
    columnMetadata->m_searchable = SQL_PRED_NONE;
    columnMetadata->m_updatable = SQL_ATTR_READONLY;
    // Both of these are SQL_SMALLINT rows, and the flag makes them unsigned, giving a range of 0
    // to 65535. The other columns are created as signed.
    const bool unsignedType = (TAG_IS_RESULT_SET_COLUMN == in_tag) || (TAG_USER_DATA_TYPE == in_tag);
    AutoPtr<SqlTypeMetadata> typeMetadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        row->sqlType, unsignedType, ZOV_BUFFER_OWNED);
    // A size of 0, from the row or from the connection, leaves the length as the type factory set
    // it. Otherwise column and type metadata get the same number and must stay equal, for example
    // 254 for REMARKS.
    if (0 != size)
    {
        columnMetadata->m_columnLength = size;
        typeMetadata->SetLengthOrIntervalPrecision(size);
    }
    // The new column object is given raw pointers, so both AutoPtrs let go first. If they kept
    // ownership, they would free the metadata on return while the column still points to it.
    SqlTypeMetadata* metadata = typeMetadata.Detach();
    DSIColumnMetadata* column = columnMetadata.Detach();
    return AutoPtr<DSIOutputMetadataColumn>(
        new DSIOutputMetadataColumn(metadata, column, in_tag, in_derivedId));
}

} // namespace DSI
} // namespace Varav
