// What a procedure call carries from the lookup to its node: the data engine's procedure, the
// arguments (the return-value parameter first when the call has one) and whether it has one.
#ifndef VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEPROCCALLINFO_H
#define VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEPROCCALLINFO_H

#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

struct AEProcCallInfo
{
    // Empty until the lookup succeeds.
    Support::SharedPtr<DSIExtProcedure> m_procedure;

    // Owned until the node takes it over.
    Support::AutoPtr<AEValueList> m_arguments;

    bool m_hasReturnValue = false;
};

} // namespace SQLEngine
} // namespace Varav

#endif
