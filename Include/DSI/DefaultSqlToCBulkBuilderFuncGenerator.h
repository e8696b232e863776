// The policy that gives each cell of the bulk converter table its builder: the pair's builder
// when the pair matrix lists it, null otherwise.
#ifndef VARAV_DSI_DEFAULTSQLTOCBULKBUILDERFUNCGENERATOR_H
#define VARAV_DSI_DEFAULTSQLTOCBULKBUILDERFUNCGENERATOR_H

#include "DSI/DSISqlToCBulkConverterFunctorMap.h"
#include "DSI/DSISqlToCBulkConverterWrapperMap.h"
#include "DSI/SqlToCBulkBuilderFuncGenerator.h"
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

} // namespace Impl
} // namespace DSI
} // namespace Varav

#endif
