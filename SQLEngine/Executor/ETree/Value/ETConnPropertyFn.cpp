/*
 * Serves one connection property as a text value. The constructor looks it up once by key, and
 * RetrieveData answers from m_value without going back to the context.
 */
#include "SQLEngine/Executor/ETree/Value/ETConnPropertyFn.h"

#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/AttributeData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETConnPropertyFn::ETConnPropertyFn(DSIExtDataEngineContext* in_context, DSI::DSIConnPropertyKey in_key,
                                   const char* in_component)
{
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN(in_component);
    }
    const AttributeData* property = in_context->GetProperty(in_key);
    // A property the context does not have is no error: m_value is left as it was constructed.
    if (nullptr != property)
    {
        m_value = property->GetWStringValue();
    }
}

bool ETConnPropertyFn::RetrieveData(ETDataRequest& io_request)
{
    if (m_value.IsNull())
    {
        return SetResultNull(io_request);
    }
    return io_request.SatisfyWith(m_value);
}

} // namespace SQLEngine
} // namespace Varav
