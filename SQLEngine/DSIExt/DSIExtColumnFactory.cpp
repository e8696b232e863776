/*
 * Turns a column definition, given as names, a type name and the texts of the type's parameters,
 * into a result-set column. A hook for custom columns is asked first, and only when it returns
 * null is the type name resolved through the data engine's context. The kind of the resolved type
 * then decides how many parameters are allowed and which metadata fields they fill. An unknown
 * type name or a parameter count that does not fit is raised as an SQL error that names the type.
 */
#include "SQLEngine/DSIExt/DSIExtColumnFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <utility>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::DSI::DSIResultSetColumn;
using Varav::DSI::IColumn;
using Varav::Support::AutoPtr;
using Varav::Support::NumberConverter;
using Varav::Support::SharedPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;

namespace
{

// What the numbers in a type's parentheses mean.
enum ColumnFactoryTypeKind
{
    CF_KIND_LENGTH,
    CF_KIND_SECONDS_INTERVAL,
    CF_KIND_INTERVAL,
    CF_KIND_FRACTION,
    CF_KIND_EXACT,
    CF_KIND_OTHER
};

// The order of the tests matters: intervals that include seconds are picked out by the switch
// before the general IsIntervalType test, which would class them as taking one parameter only.
// SQL_INTERVAL_DAY_TO_SECOND gives CF_KIND_SECONDS_INTERVAL, while SQL_INTERVAL_YEAR falls through
// to the last line and gives CF_KIND_INTERVAL.
ColumnFactoryTypeKind ColumnFactoryKindOf(const SqlTypeMetadata& in_type)
{
    const int16_t sqlType = in_type.GetSqlType();
    if (in_type.IsAnyCharacterType() || in_type.IsBinaryType())
    {
        return CF_KIND_LENGTH;
    }
    switch (sqlType)
    {
    case SQL_INTERVAL_SECOND:
    case SQL_INTERVAL_DAY_TO_SECOND:
    case SQL_INTERVAL_HOUR_TO_SECOND:
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        return CF_KIND_SECONDS_INTERVAL;
    // Both the ODBC 2 and the ODBC 3 codes for time and timestamp are listed, so either form takes
    // a precision.
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return CF_KIND_FRACTION;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return CF_KIND_EXACT;
    default:
        break;
    }
    return in_type.IsIntervalType() ? CF_KIND_INTERVAL : CF_KIND_OTHER;
}

[[noreturn]] void ThrowTypeParameters(const varav_wstring& in_typeName)
{
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_NUMBER_TYPE_PARAMETERS),
                              std::vector<varav_wstring>{in_typeName});
}

} // namespace

// The null result tells CreateColumn to go on with its own type lookup. A column returned from
// here would be used as it is, before the engine pointer or the type name is checked.
AutoPtr<IColumn> DSIExtColumnFactory::CreateCustomColumn(const varav_wstring&, const varav_wstring&,
                                                         const varav_wstring&, const varav_wstring&,
                                                         const varav_wstring&,
                                                         const std::vector<varav_wstring>&, int32_t)
{
    return AutoPtr<IColumn>();
}

AutoPtr<IColumn>
DSIExtColumnFactory::CreateColumn(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                  const varav_wstring& in_table, const varav_wstring& in_column,
                                  const varav_wstring& in_typeName,
                                  const std::vector<varav_wstring>& in_typeParameters, int32_t in_nullable)
{
    AutoPtr<IColumn> custom = CreateCustomColumn(in_catalog, in_schema, in_table, in_column, in_typeName,
                                                 in_typeParameters, in_nullable);
    if (!custom.IsNull())
    {
        return custom;
    }
    // The engine is needed only from here on, so a factory without one can still return a custom
    // column.
    if (nullptr == m_dataEngine)
    {
        SETHROW_INVALID_ARG_IN("DSIExt/DSIExtColumnFactory");
    }
    const int16_t sqlType = m_dataEngine->GetContext()->GetSqlTypeForTypeName(in_typeName);
    // GetSqlTypeForTypeName answers 0 for a name it does not find.
    if (0 == sqlType)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED),
                                  std::vector<varav_wstring>{in_typeName});
    }

    // Both metadata objects stay in AutoPtrs until the column takes them over, so an exception
    // from the parameter checks or conversions below releases them.
    AutoPtr<DSIColumnMetadata> columnMetadata(
        new DSIColumnMetadata(DSIColumnMetadata::GetDefaultCollation()));
    columnMetadata->m_catalogName = in_catalog;
    columnMetadata->m_schemaName = in_schema;
    columnMetadata->m_tableName = in_table;
    columnMetadata->m_name = in_column;
    columnMetadata->m_label = in_column;
    columnMetadata->m_nullable = in_nullable;

    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        sqlType, false, Varav::Support::ZOV_BUFFER_OWNED);
    const size_t count = in_typeParameters.size();
    if (2 < count)
    {
        ThrowTypeParameters(in_typeName);
    }
    // Without parameters the type keeps whatever lengths and precisions the metadata factory gave
    // it.
    if (0 < count)
    {
        switch (ColumnFactoryKindOf(*type))
        {
        case CF_KIND_LENGTH:
        {
            if (1 != count)
            {
                ThrowTypeParameters(in_typeName);
            }
            // The length is stored in the type and in the column metadata, and the two must agree:
            // VARCHAR(20) puts 20 in both.
            const unsigned int length =
                NumberConverter::ConvertWStringToUIntNative(in_typeParameters[0], true);
            type->SetLengthOrIntervalPrecision(length);
            columnMetadata->m_columnLength = length;
            break;
        }
        // One or two parameters are accepted. DAY(3) TO SECOND(6), passed as 3 and 6, sets
        // interval precision 3 and precision 6; with the 3 alone the second value keeps its
        // default.
        case CF_KIND_SECONDS_INTERVAL:
            type->SetLengthOrIntervalPrecision(
                NumberConverter::ConvertWStringToUIntNative(in_typeParameters[0], true));
            if (2 == count)
            {
                type->SetPrecision(NumberConverter::ConvertWStringToInt16(in_typeParameters[1], true));
            }
            break;
        case CF_KIND_INTERVAL:
            if (1 != count)
            {
                ThrowTypeParameters(in_typeName);
            }
            type->SetLengthOrIntervalPrecision(
                NumberConverter::ConvertWStringToUIntNative(in_typeParameters[0], true));
            break;
        case CF_KIND_FRACTION:
            if (1 != count)
            {
                ThrowTypeParameters(in_typeName);
            }
            type->SetPrecision(NumberConverter::ConvertWStringToInt16(in_typeParameters[0], true));
            break;
        // DECIMAL(10,2) sets scale 2 and precision 10, while DECIMAL(10) leaves the scale at its
        // default.
        case CF_KIND_EXACT:
            if (2 == count)
            {
                type->SetScale(NumberConverter::ConvertWStringToInt16(in_typeParameters[1], true));
            }
            type->SetPrecision(NumberConverter::ConvertWStringToInt16(in_typeParameters[0], true));
            break;
        // A type such as INTEGER takes no parameters, so even one is an error. The call does not
        // return, which is why no break follows.
        case CF_KIND_OTHER:
            ThrowTypeParameters(in_typeName);
        }
    }
    return AutoPtr<IColumn>(new DSIResultSetColumn(std::move(type), std::move(columnMetadata)));
}
