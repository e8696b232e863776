// What DATABASE() and USER() share: a text property of the connection, read once when the node is
// built; a later change of the connection's property is not seen by the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONNPROPERTYFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONNPROPERTYFN_H

#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETConnPropertyFn : public ETNullaryFn
{
public:
    // The property's text in the request's encoding, from the request's offset and at most its
    // maximum size; true while more remains. NULL when the connection has no value.
    bool RetrieveData(ETDataRequest& io_request) override;

protected:
    // Reads in_key through the context; a value that is not wide text is refused by the
    // property (InvalidOperation). A null context is refused naming in_component.
    ETConnPropertyFn(DSIExtDataEngineContext* in_context, DSI::DSIConnPropertyKey in_key,
                     const char* in_component);

private:
    Support::varav_wstring m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
