/*
 * Finds the converter for a pair of source and target types, in three directions: SQL to C, C to
 * SQL and SQL to SQL. Each direction has a table of builder functions, filled once by the
 * constructor, with the source type as row and the target type as column. A request goes first to
 * a custom hook, and only when that returns null to the table, where an empty cell ends in an
 * exception. SingletonWrapperT can supply a different factory, which then takes the place of the
 * built-in one.
 */
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include "Support/InvalidTypeConversionException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/CToSqlConverterTableBuilder.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlToCConverterTableBuilder.h"
#include "Support/TypedDataWrapper/SqlToSqlConverterTableBuilder.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// The tables stop at 78: the code of driver-defined SQL types (79) and anything a caller made
// up has no cell, and must not be used as an index.
bool IsInTable(ZOVType in_source, ZOVType in_target)
{
    return (0 <= in_source) && (in_source < ZOV_TYPE_COUNT) && (0 <= in_target) &&
           (in_target < ZOV_TYPE_COUNT);
}

// Returns null both for a type outside the table and for a pair without a builder, so that callers
// need a single null test for the two cases.
template <class Func> Func Cell(const Func (*in_table)[ZOV_TYPE_COUNT], ZOVType in_source, ZOVType in_target)
{
    return IsInTable(in_source, in_target) ? in_table[in_source][in_target] : nullptr;
}

} // namespace

// Clears every cell before the three table builders run. A pair that they do not fill must read as
// null, since that is how the lookups recognise an unsupported conversion.
SqlConverterFactory::SqlConverterFactory()
{
    for (int32_t row = 0; row < ZOV_TYPE_COUNT; ++row)
    {
        for (int32_t column = 0; column < ZOV_TYPE_COUNT; ++column)
        {
            m_sqlToCTable[row][column] = nullptr;
            m_sqlToSqlTable[row][column] = nullptr;
            m_cToSqlTable[row][column] = nullptr;
        }
    }
    InitializeSqlToCConverterTable(m_sqlToCTable);
    InitializeSqlToSqlConverterTable(m_sqlToSqlTable);
    InitializeCToSqlConverterTable(m_cToSqlTable);
}

// The installed pointer is read on each call, so a factory installed later takes over from then
// on. References handed out earlier still point to the previous one.
SqlConverterFactory& SqlConverterFactory::GetInstance()
{
    SqlConverterFactory* installed = SingletonWrapperT<SqlConverterFactory>::s_instance;
    if (nullptr != installed)
    {
        return *installed;
    }
    // Built on the first call that finds nothing installed. The language makes this initialisation
    // happen once, even when several threads arrive together.
    static SqlConverterFactory s_builtIn;
    return s_builtIn;
}

// The default answer is that no custom C type takes part in a conversion, in this direction or the
// next.
bool SqlConverterFactory::CanConvertCustomCTypeToSql(int16_t, ZOVType)
{
    return false;
}

bool SqlConverterFactory::CanConvertSqlToCustomCType(ZOVType, int16_t)
{
    return false;
}

// A null pointer from this hook or the two after it means "not mine" and sends the request on to
// the table; it does not count as an error.
AutoPtr<ISqlToCConverter> SqlConverterFactory::CreateNewCustomSqlToCConverter(SqlData&, SqlCData&,
                                                                              IWarningListener*)
{
    return AutoPtr<ISqlToCConverter>();
}

AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCustomCToSqlConverter(SqlCData&, SqlData&,
                                                                              IWarningListener*)
{
    return AutoPtr<ICToSqlConverter>();
}

AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewCustomSqlToSqlConverter(SqlData&, SqlData&,
                                                                                  IWarningListener*)
{
    return AutoPtr<ISqlToSqlConverter>();
}

// The custom hook comes first, so it can replace even a conversion that the table supports. The
// listener goes to the hook only, as the table builders work from the metadata alone.
AutoPtr<ISqlToCConverter> SqlConverterFactory::CreateNewSqlToCConverter(SqlData& in_source,
                                                                        SqlCData& in_target,
                                                                        IWarningListener* in_listener)
{
    AutoPtr<ISqlToCConverter> converter = CreateNewCustomSqlToCConverter(in_source, in_target, in_listener);
    if (!converter.IsNull())
    {
        return converter;
    }
    // Both metadata pointers are dereferenced here, so source and target must each have metadata
    // by now.
    return CreateSqlToCConverterFromTable(*in_source.GetMetadata(), *in_target.GetMetadata());
}

// Takes the same two steps as the SQL to C direction, with the C data now as the source.
AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCToSqlConverter(SqlCData& in_source,
                                                                        SqlData& in_target,
                                                                        IWarningListener* in_listener)
{
    AutoPtr<ICToSqlConverter> converter = CreateNewCustomCToSqlConverter(in_source, in_target, in_listener);
    if (!converter.IsNull())
    {
        return converter;
    }
    return CreateCToSqlConverterFromTable(*in_source.GetMetadata(), *in_target.GetMetadata());
}

// Takes the same two steps between two SQL values.
AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewSqlToSqlConverter(SqlData& in_source,
                                                                            SqlData& in_target,
                                                                            IWarningListener* in_listener)
{
    AutoPtr<ISqlToSqlConverter> converter =
        CreateNewCustomSqlToSqlConverter(in_source, in_target, in_listener);
    if (!converter.IsNull())
    {
        return converter;
    }
    return CreateSqlToSqlConverterFromTable(*in_source.GetMetadata(), *in_target.GetMetadata());
}

// Resolves the target type, looks up the builder and lets it create the converter from the two
// metadata objects.
AutoPtr<ISqlToCConverter>
SqlConverterFactory::CreateSqlToCConverterFromTable(const SqlTypeMetadata& in_source,
                                                    const SqlCTypeMetadata& in_target) const
{
    const ZOVType sourceType = in_source.GetZOVType();
    ZOVType targetType = in_target.GetZOVType();
    // ZOV_C_DEFAULT asks for the C type that belongs to the SQL source type, and only the resolved
    // type is used for the lookup. The builder still receives in_target as the caller passed it,
    // not the resolved type.
    if (ZOV_C_DEFAULT == targetType)
    {
        targetType = TypeConversionInfo::s_instance.GetCDefaultType(sourceType);
    }
    const SqlToCBuilderFunc builder = GetSqlToCBuilder(sourceType, targetType);
    if (nullptr == builder)
    {
        // Does not return, which is what keeps the call through a null builder below from being
        // reached.
        ThrowNoConverter(in_source, in_target);
    }
    return builder(in_source, in_target);
}

// Mirrors the SQL to C lookup: a default C type is now on the source side, so it is resolved from
// the SQL target type.
AutoPtr<ICToSqlConverter>
SqlConverterFactory::CreateCToSqlConverterFromTable(const SqlCTypeMetadata& in_source,
                                                    const SqlTypeMetadata& in_target) const
{
    ZOVType sourceType = in_source.GetZOVType();
    const ZOVType targetType = in_target.GetZOVType();
    if (ZOV_C_DEFAULT == sourceType)
    {
        sourceType = TypeConversionInfo::s_instance.GetCDefaultType(targetType);
    }
    const CToSqlBuilderFunc builder = GetCToSqlBuilder(sourceType, targetType);
    if (nullptr == builder)
    {
        ThrowNoConverter(in_source, in_target);
    }
    return builder(in_source, in_target);
}

// Neither side can be a C default here, so the two types go to the table as they are.
AutoPtr<ISqlToSqlConverter>
SqlConverterFactory::CreateSqlToSqlConverterFromTable(const SqlTypeMetadata& in_source,
                                                      const SqlTypeMetadata& in_target) const
{
    const SqlToSqlBuilderFunc builder = GetSqlToSqlBuilder(in_source.GetZOVType(), in_target.GetZOVType());
    if (nullptr == builder)
    {
        ThrowNoConverter(in_source, in_target);
    }
    return builder(in_source, in_target);
}

SqlToCBuilderFunc SqlConverterFactory::GetSqlToCBuilder(ZOVType in_source, ZOVType in_target) const
{
    return Cell(m_sqlToCTable, in_source, in_target);
}

SqlToSqlBuilderFunc SqlConverterFactory::GetSqlToSqlBuilder(ZOVType in_source, ZOVType in_target) const
{
    return Cell(m_sqlToSqlTable, in_source, in_target);
}

CToSqlBuilderFunc SqlConverterFactory::GetCToSqlBuilder(ZOVType in_source, ZOVType in_target) const
{
    return Cell(m_cToSqlTable, in_source, in_target);
}

// Names both types in the exception, source first and then target, an order the message text
// depends on. A default C type is named as the caller gave it, because the metadata is used and
// not the resolved type.
void SqlConverterFactory::ThrowNoConverter(const TypeMetadata& in_source, const TypeMetadata& in_target)
{
    std::vector<varav_wstring> params;
    params.push_back(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&in_source));
    params.push_back(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&in_target));
    throw InvalidTypeConversionException(SupportError(SI_ERR_DATA_CONV_ALGORITHM_NOT_SUPPORTED), params);
}

} // namespace Support
} // namespace Varav
