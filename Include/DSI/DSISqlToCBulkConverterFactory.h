// A connection's factory of bulk SQL-to-C converters: an 80 by 80 table of builders, indexed by
// the column's SQL type code and the bound C type code, filled when the factory is made and
// only read afterwards. A pair without a builder gives no converter; the caller decides what
// that means.
#ifndef VARAV_DSI_DSISQLTOCBULKCONVERTERFACTORY_H
#define VARAV_DSI_DSISQLTOCBULKCONVERTERFACTORY_H

#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"
#include "DSI/IConnection.h"
#include "DSI/SqlToCBulkBuilderFunc.h"
#include "DSI/TableColumnsInitializer.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

namespace Varav
{
namespace DSI
{

template <class Generator> class DSISqlToCBulkConverterFactory : public Support::ISqlToCBulkConverterFactory
{
public:
    // The connection owns the factory and outlives it.
    explicit DSISqlToCBulkConverterFactory(IConnection& in_connection)
        : m_connection(in_connection), m_builders()
    {
        Impl::InitializeSqlToCBulkConverterTable<Generator>(m_builders, m_connection);
    }

    virtual ~DSISqlToCBulkConverterFactory() {}

    // SQL_C_DEFAULT is looked up under the SQL type's default C type (whose absence throws
    // InvalidArgumentException); the builder still gets the description as given. The listener
    // receives nothing.
    virtual Support::AutoPtr<Support::ISqlToCBulkConverter>
    Create(const Support::SqlTypeMetadata& in_sqlMetadata, const Support::SqlCTypeMetadata& in_cMetadata,
           Support::IWarningListener*) const override
    {
        const Support::ZOVType source = in_sqlMetadata.GetZOVType();
        Support::ZOVType target = in_cMetadata.GetZOVType();
        if (Support::ZOV_C_DEFAULT == target)
        {
            target = Support::TypeConversionInfo::s_instance.GetCDefaultType(source);
        }
        const SqlToCBulkBuilderFunc builder = GetBuilder(source, target);
        if (nullptr == builder)
        {
            return Support::AutoPtr<Support::ISqlToCBulkConverter>();
        }
        return builder(m_connection, in_sqlMetadata, in_cMetadata);
    }

    // The builder of a cell; null for an empty cell and for any pair outside the SQL rows 39 to
    // 79 and the C columns 0 to 37.
    SqlToCBulkBuilderFunc GetBuilder(Support::ZOVType in_source, Support::ZOVType in_target) const
    {
        // The row bound matters as much as the column bound: a code above 79 is past the table.
        if ((in_source < Support::ZOV_SQL_CHAR) || (in_source >= SQL_TO_C_BULK_TABLE_SIZE) ||
            (in_target < 0) || (in_target >= Impl::SQL_TO_C_BULK_COLUMNS))
        {
            return nullptr;
        }
        return m_builders[in_source][in_target];
    }

    DSISqlToCBulkConverterFactory(const DSISqlToCBulkConverterFactory&) = delete;
    DSISqlToCBulkConverterFactory& operator=(const DSISqlToCBulkConverterFactory&) = delete;

private:
    IConnection& m_connection;
    SqlToCBulkBuilderFunc m_builders[SQL_TO_C_BULK_TABLE_SIZE][SQL_TO_C_BULK_TABLE_SIZE];
};

// The one instance is compiled once, in its own unit.
extern template class DSISqlToCBulkConverterFactory<Impl::DefaultSqlToCBulkBuilderFuncGenerator>;

} // namespace DSI
} // namespace Varav

#endif
