// How a data store ended one parameter set of an execution.
#ifndef VARAV_DSI_CLIENT_DSIPARAMSETSTATUS_H
#define VARAV_DSI_CLIENT_DSIPARAMSETSTATUS_H

namespace Varav
{
namespace DSI
{

enum DSIParamSetStatus
{
    DSI_PARAM_SET_SUCCESS = 0,
    DSI_PARAM_SET_SUCCESS_WITH_INFO = 1,
    DSI_PARAM_SET_UNUSED = 2,
    DSI_PARAM_SET_DIAG_UNAVAILABLE = 3,
    DSI_PARAM_SET_ERROR = 4
};

} // namespace DSI
} // namespace Varav

#endif
