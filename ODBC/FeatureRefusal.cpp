/*
 * Answers a call for an unsupported optional feature with a posted error and SQL_ERROR; Refuse
 * first clears the records already there, while RefuseOnWorker keeps them.
 */
#include "ODBC/FeatureRefusal.h"

#include "DSI/DSIException.h"
#include "ODBC/DiagManager.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

SQLRETURN FeatureRefusal::Refuse(DiagManager& io_diagnostics)
{
    io_diagnostics.Clear();
    return RefuseOnWorker(io_diagnostics);
}

SQLRETURN FeatureRefusal::RefuseOnWorker(DiagManager& io_diagnostics)
{
    io_diagnostics.PostError(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, DSI::DSIException::DSI_COMPONENT_ID,
                             L"FuncNotSupported", -1, -1);
    return SQL_ERROR;
}

} // namespace ODBC
} // namespace Varav
