#include "DSI/DSISqlToCBulkConverterFactory.h"

namespace Varav
{
namespace DSI
{

template class DSISqlToCBulkConverterFactory<Impl::DefaultSqlToCBulkBuilderFuncGenerator>;

} // namespace DSI
} // namespace Varav
