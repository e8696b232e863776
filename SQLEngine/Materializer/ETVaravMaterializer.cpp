/*
 * Passes the executor context to the ETMaterializer base; construction and destruction do nothing
 * further here.
 */
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

namespace Varav
{
namespace SQLEngine
{

ETVaravMaterializer::ETVaravMaterializer(DSIExtExecutorContext* in_executorContext)
    : ETMaterializer(in_executorContext)
{
}

ETVaravMaterializer::~ETVaravMaterializer() {}

} // namespace SQLEngine
} // namespace Varav
