// DATABASE(): the name of the connection's current database (catalog).
// The name is read once, when the node is built; a later change of the connection's property
// is not seen by the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATABASEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATABASEFN_H

#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETDatabaseFn : public ETNullaryFn
{
public:
    // Reads the connection's property through the context; a value that is not wide text is
    // refused by the property (InvalidOperation).
    explicit ETDatabaseFn(DSIExtDataEngineContext* in_context);

    Support::varav_wstring GetLogString() const override;

    // The name in the request's encoding, from the request's offset and at most its maximum
    // size; true while more remains. NULL when the connection has no name.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Support::varav_wstring m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
