#include "SQLEngine/Materializer/ETMaterializer.h"

#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

namespace Varav
{
namespace SQLEngine
{

ETMaterializer::ETMaterializer(DSIExtExecutorContext* in_executorContext)
    : m_executorContext(in_executorContext), m_functorFactory(nullptr)
{
    DSIExtDataEngineContext* dataEngineContext =
        (nullptr == in_executorContext) ? nullptr : in_executorContext->GetDataEngineContext();
    DSIExtCustomBehaviorProvider* provider =
        (nullptr == dataEngineContext) ? nullptr : dataEngineContext->GetCustomBehaviorProvider();
    if (nullptr != provider)
    {
        m_functorFactory = provider->GetFunctorFactory();
    }
}

ETMaterializer::~ETMaterializer() {}

} // namespace SQLEngine
} // namespace Varav
