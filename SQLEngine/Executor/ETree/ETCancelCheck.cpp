#include "SQLEngine/Executor/ETree/ETCancelCheck.h"

#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "Support/DiagState.h"

namespace Varav
{
namespace SQLEngine
{

void ETCancelCheck::ThrowCanceled()
{
    throw SESqlEngineException(Support::DIAG_OPERATION_CANCELED, Support::varav_wstring("OperationCanceled"),
                               -1, -1);
}

} // namespace SQLEngine
} // namespace Varav
