/*
 * Describes a typed test table and a parameter-only statement in the form the driver layer reads.
 * One static array holds a row per SQL type; MakeColumns turns each row into a result set column,
 * while Begin and End expose the same rows to callers such as the type info source, so both views
 * follow a change of the array. The query executor is separate from that table: it registers its
 * parameters and throws on execution.
 */
#include "TestStoreTypes.h"

#include "Support/ErrorException.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/IParameterManager.h"
#include "DSI/Client/IParameterSource.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <iterator>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

namespace
{

// The order here is the order of the result set's columns. Each SQL type appears once, which suits
// a search by type that stops at the first match. A row that is not an interval fills in either
// length or precision, not both, because MakeColumns looks at precision only when length is 0.
const TestStoreColumnDefinition kColumns[] = {
    {L"C_CHAR", SQL_CHAR, 10, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_VARCHAR", SQL_VARCHAR, 50, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_LONGVARCHAR", SQL_LONGVARCHAR, 1000, 0, 0, SQL_NULLABLE, SQL_ATTR_READONLY},
    {L"C_WCHAR", SQL_WCHAR, 10, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_WVARCHAR", SQL_WVARCHAR, 50, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_WLONGVARCHAR", SQL_WLONGVARCHAR, 1000, 0, 0, SQL_NULLABLE, SQL_ATTR_READONLY},
    {L"C_BINARY", SQL_BINARY, 16, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_VARBINARY", SQL_VARBINARY, 50, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_LONGVARBINARY", SQL_LONGVARBINARY, 1000, 0, 0, SQL_NULLABLE, SQL_ATTR_READONLY},
    {L"C_DECIMAL", SQL_DECIMAL, 0, 18, 4, SQL_NO_NULLS, SQL_ATTR_WRITE},
    {L"C_NUMERIC", SQL_NUMERIC, 0, 10, 2, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_SMALLINT", SQL_SMALLINT, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_INTEGER", SQL_INTEGER, 0, 0, 0, SQL_NO_NULLS, SQL_ATTR_READWRITE_UNKNOWN},
    {L"C_BIGINT", SQL_BIGINT, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_TINYINT", SQL_TINYINT, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_REAL", SQL_REAL, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_FLOAT", SQL_FLOAT, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_DOUBLE", SQL_DOUBLE, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_BIT", SQL_BIT, 0, 0, 0, SQL_NULLABLE_UNKNOWN, SQL_ATTR_WRITE},
    {L"C_DATE", SQL_TYPE_DATE, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_TIME", SQL_TYPE_TIME, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_TIMESTAMP", SQL_TYPE_TIMESTAMP, 0, 3, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_YEAR", SQL_INTERVAL_YEAR, 4, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_MONTH", SQL_INTERVAL_MONTH, 2, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_DAY", SQL_INTERVAL_DAY, 3, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_HOUR", SQL_INTERVAL_HOUR, 2, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_MINUTE", SQL_INTERVAL_MINUTE, 2, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_SECOND", SQL_INTERVAL_SECOND, 2, 6, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_YEAR_TO_MONTH", SQL_INTERVAL_YEAR_TO_MONTH, 3, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_DAY_TO_HOUR", SQL_INTERVAL_DAY_TO_HOUR, 2, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_DAY_TO_MINUTE", SQL_INTERVAL_DAY_TO_MINUTE, 2, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_DAY_TO_SECOND", SQL_INTERVAL_DAY_TO_SECOND, 5, 3, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_HOUR_TO_MINUTE", SQL_INTERVAL_HOUR_TO_MINUTE, 2, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_HOUR_TO_SECOND", SQL_INTERVAL_HOUR_TO_SECOND, 2, 6, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_I_MINUTE_TO_SECOND", SQL_INTERVAL_MINUTE_TO_SECOND, 2, 6, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
    {L"C_GUID", SQL_GUID, 0, 0, 0, SQL_NULLABLE, SQL_ATTR_WRITE},
};

// Relies on the ODBC interval codes being contiguous, from 101 for a year to 113 for minute to
// second, so two comparisons cover all thirteen. SQL_TYPE_TIMESTAMP is 93 and falls outside.
bool IsInterval(int16_t in_type)
{
    return (SQL_INTERVAL_YEAR <= in_type) && (in_type <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

} // namespace

// Begin and End form a half-open range over a static array, so the pointers are not owned by the
// caller and End must not be dereferenced.
const TestStoreColumnDefinition* TestStoreTypes::Begin()
{
    return std::begin(kColumns);
}

const TestStoreColumnDefinition* TestStoreTypes::End()
{
    return std::end(kColumns);
}

// Builds a new set of columns on each call and hands it to the caller, so changing one set leaves
// the array and other sets as they were.
AutoPtr<DSI::DSIResultSetColumns> TestStoreTypes::MakeColumns()
{
    AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns());
    for (const TestStoreColumnDefinition& definition : kColumns)
    {
        AutoPtr<SqlTypeMetadata> metadata =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(definition.sqlType);
        // Intervals are tested first because they need both values, even when the precision is 0:
        // C_I_DAY_TO_SECOND sets a leading precision of 5 and 3 fractional digits. In the length
        // branch below, those fractional digits would be dropped.
        if (IsInterval(definition.sqlType))
        {
            metadata->SetLengthOrIntervalPrecision(definition.length);
            metadata->SetPrecision(definition.precision);
        }
        else if (0 != definition.length)
        {
            metadata->SetLengthOrIntervalPrecision(definition.length);
        }
        else if (0 != definition.precision)
        {
            // Reached with a length of 0: C_DECIMAL sets 18 and 4, C_TIMESTAMP sets 3 and 0. A row
            // with neither value, such as C_INTEGER, takes no branch and keeps what the factory
            // gave its type.
            metadata->SetPrecision(definition.precision);
            metadata->SetScale(definition.scale);
        }
        AutoPtr<DSI::DSIColumnMetadata> columnMetadata(new DSI::DSIColumnMetadata());
        columnMetadata->m_name = definition.name;
        columnMetadata->m_label = definition.name;
        columnMetadata->m_tableName = L"ALL_TYPES";
        columnMetadata->m_schemaName = L"STORE";
        columnMetadata->m_catalogName = L"";
        columnMetadata->m_nullable = definition.nullable;
        columnMetadata->m_updatable = definition.updatable;
        // This is the raw length of the definition, so it is 0 for numbers and the leading
        // precision for intervals.
        columnMetadata->m_columnLength = definition.length;
        columnMetadata->m_unnamed = false;
        // Both metadata objects are moved into the column here, so they must be complete before
        // this line and not used after it.
        columns->AddColumn(new DSI::DSIResultSetColumn(std::move(metadata), std::move(columnMetadata)));
    }
    // An expression without a name closes the row.
    AutoPtr<DSI::DSIColumnMetadata> unnamed(new DSI::DSIColumnMetadata());
    // Only nullability is set; name, label and table names stay as the metadata's constructor
    // leaves them.
    unnamed->m_nullable = SQL_NULLABLE;
    columns->AddColumn(new DSI::DSIResultSetColumn(
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER), std::move(unnamed)));
    return columns;
}

// Parameter numbers start at 1 and must run up to the 3 that GetNumParams reports; a parameter
// added here needs that count raised too.
void TestStoreQueryExecutor::PopulateParameters(DSI::IParameterManager* in_manager)
{
    DSI::IParameterSource* input = in_manager->RegisterParameter(1);
    input->SetSQLType(SQL_INTEGER);
    input->SetParameterType(DSI::PARAM_INPUT);
    input->SetNullable(SQL_NO_NULLS);

    DSI::IParameterSource* output = in_manager->RegisterParameter(2);
    output->SetSQLType(SQL_VARCHAR);
    output->SetLength(20);
    output->SetParameterType(DSI::PARAM_OUTPUT);
    output->SetName(L"RESULT_TEXT");
    output->SetUnnamed(false);

    DSI::IParameterSource* both = in_manager->RegisterParameter(3);
    both->SetSQLType(SQL_DECIMAL);
    both->SetPrecision(10);
    both->SetScale(2);
    both->SetParameterType(DSI::PARAM_INPUT_OUTPUT);
    both->SetNullable(7);
}

// Throws without looking at its arguments, so no output value or status is written. This agrees
// with HasResultSet giving false and GetResults giving null.
void TestStoreQueryExecutor::Execute(Support::IWarningListener*, DSI::IParameterSetIter*, DSI::IParameterSetIter*,
                                     DSI::IParameterSetStatusSet*)
{
    throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, 2, varav_wstring("FuncNotSupported"));
}

} // namespace TestStore
} // namespace Varav
