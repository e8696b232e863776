#include "SQLEngine/DSIExt/DSIExtAbstractTopHandler.h"


#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtAbstractTopHandler::DSIExtAbstractTopHandler(IWarningListener* in_warningListener)
    : m_warningListener(in_warningListener)
{
}

DSIExtAbstractTopHandler::~DSIExtAbstractTopHandler() = default;

SharedPtr<DSIExtResultSet> DSIExtAbstractTopHandler::Passdown(AETop*)
{
    SETHROW_INVALID_OPR("Passdown");
}

} // namespace SQLEngine
} // namespace Varav
