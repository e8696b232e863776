// The one place every single-value converter comes from: three square tables of builders, indexed
// by source and target type code, for SQL-to-C, SQL-to-SQL and C-to-SQL conversion. Virtual hooks
// are asked first, so a data-store driver's subclass can take over any pair. The tables are
// complete when the constructor returns and are only read afterwards, by any thread.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCONVERTERFACTORY_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCONVERTERFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"

namespace Varav
{
namespace Support
{

class IWarningListener;
class SqlCData;
class SqlCTypeMetadata;
class SqlData;
class SqlTypeMetadata;
class TypeMetadata;

class SqlConverterFactory
{
public:
    SqlConverterFactory();

    virtual ~SqlConverterFactory() {}

    // The installed instance (SingletonWrapperT<SqlConverterFactory>::s_instance), or a built-in
    // base instance while none is installed.
    static SqlConverterFactory& GetInstance();

    // Whether a driver-defined C type converts to or from an SQL type. The base class knows no
    // such types.
    virtual bool CanConvertCustomCTypeToSql(int16_t in_cType, ZOVType in_sqlType);
    virtual bool CanConvertSqlToCustomCType(ZOVType in_sqlType, int16_t in_cType);

    // Asked before the tables; a converter returned here is used instead of the table's. The base
    // class returns null.
    virtual AutoPtr<ISqlToCConverter> CreateNewCustomSqlToCConverter(SqlData& in_source, SqlCData& in_target,
                                                                     IWarningListener* in_listener);
    virtual AutoPtr<ICToSqlConverter> CreateNewCustomCToSqlConverter(SqlCData& in_source, SqlData& in_target,
                                                                     IWarningListener* in_listener);
    virtual AutoPtr<ISqlToSqlConverter>
    CreateNewCustomSqlToSqlConverter(SqlData& in_source, SqlData& in_target, IWarningListener* in_listener);

    // A new converter for the pair of values: the custom hook's, or else the table's (below).
    // The listener goes to the hook only.
    AutoPtr<ISqlToCConverter> CreateNewSqlToCConverter(SqlData& in_source, SqlCData& in_target,
                                                       IWarningListener* in_listener);
    AutoPtr<ICToSqlConverter> CreateNewCToSqlConverter(SqlCData& in_source, SqlData& in_target,
                                                       IWarningListener* in_listener);
    AutoPtr<ISqlToSqlConverter> CreateNewSqlToSqlConverter(SqlData& in_source, SqlData& in_target,
                                                           IWarningListener* in_listener);

    // The table's converter for the pair of descriptions. SQL_C_DEFAULT on the C side is looked
    // up under the default C type of the SQL type; the builder still gets the description as
    // given. A pair without a builder, or a type code outside the tables, throws
    // InvalidTypeConversionException (DataConvAlgorithmNotSupported) naming both types.
    AutoPtr<ISqlToCConverter> CreateSqlToCConverterFromTable(const SqlTypeMetadata& in_source,
                                                             const SqlCTypeMetadata& in_target) const;
    AutoPtr<ICToSqlConverter> CreateCToSqlConverterFromTable(const SqlCTypeMetadata& in_source,
                                                             const SqlTypeMetadata& in_target) const;
    AutoPtr<ISqlToSqlConverter> CreateSqlToSqlConverterFromTable(const SqlTypeMetadata& in_source,
                                                                 const SqlTypeMetadata& in_target) const;

    // The builder of a cell; null for an empty cell and for codes outside 0 to 78. This is what
    // the conversion checks of the type utilities read.
    SqlToCBuilderFunc GetSqlToCBuilder(ZOVType in_source, ZOVType in_target) const;
    SqlToSqlBuilderFunc GetSqlToSqlBuilder(ZOVType in_source, ZOVType in_target) const;
    CToSqlBuilderFunc GetCToSqlBuilder(ZOVType in_source, ZOVType in_target) const;

    SqlConverterFactory(const SqlConverterFactory&) = delete;
    SqlConverterFactory& operator=(const SqlConverterFactory&) = delete;

protected:
    // [source type code][target type code].
    SqlToCBuilderRow m_sqlToCTable[ZOV_TYPE_COUNT];
    SqlToSqlBuilderRow m_sqlToSqlTable[ZOV_TYPE_COUNT];
    CToSqlBuilderRow m_cToSqlTable[ZOV_TYPE_COUNT];

private:
    [[noreturn]] static void ThrowNoConverter(const TypeMetadata& in_source, const TypeMetadata& in_target);
};

} // namespace Support
} // namespace Varav

#endif
