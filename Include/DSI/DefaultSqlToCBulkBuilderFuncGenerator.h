// The policy that gives each cell of the bulk converter table its builder: the pair's builder
// when the pair matrix lists it, null otherwise.
#ifndef VARAV_DSI_DEFAULTSQLTOCBULKBUILDERFUNCGENERATOR_H
#define VARAV_DSI_DEFAULTSQLTOCBULKBUILDERFUNCGENERATOR_H

#include "DSI/DSISqlToCBulkConverterFunctorMap.h"
#include "DSI/DSISqlToCBulkConverterWrapperMap.h"
#include "DSI/SqlToCBulkBuilderFuncGenerator.h"
#include "DSI/TableColumnsInitializer.h"
#include "Support/TypedDataWrapper/CharToCharIdentEncCvtFunctor.h"
#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"

namespace Varav
{
namespace DSI
{
namespace Impl
{

struct DefaultSqlToCBulkBuilderFuncGenerator
{
    template <int32_t Source, int32_t Target> static constexpr SqlToCBulkBuilderFunc GetBuilder()
    {
        if constexpr (BULK_EMPTY == GetSqlToCBulkCell(Source, Target).kind)
        {
            return nullptr;
        }
        else
        {
            return &SqlToCBulkBuilderFuncGenerator<
                true, static_cast<Support::ZOVType>(Source), static_cast<Support::ZOVType>(Target),
                DSISqlToCBulkConverterFunctorMap, DSISqlToCBulkConverterWrapperMap,
                Support::CharToCharIdentEncCvtFunctor, Support::CharToFromWCharCvtFunctor>::Builder;
        }
    }
};

// The default table is filled by groups of rows, each compiled in its own unit so that the
// hundreds of converter classes build side by side.
template <>
void InitializeSqlToCBulkConverterTable<DefaultSqlToCBulkBuilderFuncGenerator>(
    SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE], IConnection& in_connection);

// The groups: rows 39 to 46, 47 to 54, 55 to 62 and 63 to 79 (the last empty).
void FillSqlToCBulkCharacterRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                 IConnection& in_connection);
void FillSqlToCBulkExactRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                             IConnection& in_connection);
void FillSqlToCBulkApproximateRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                   IConnection& in_connection);
void FillSqlToCBulkDateTimeRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                IConnection& in_connection);

} // namespace Impl
} // namespace DSI
} // namespace Varav

#endif
