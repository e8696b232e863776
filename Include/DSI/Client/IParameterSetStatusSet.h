// Where a data store records how each parameter set of an execution ended; the driver shows
// it to the application as the parameter status array.
#ifndef VARAV_DSI_CLIENT_IPARAMETERSETSTATUSSET_H
#define VARAV_DSI_CLIENT_IPARAMETERSETSTATUSSET_H

#include "DSI/Client/DSIParamSetStatus.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IParameterSetStatusSet
{
public:
    virtual ~IParameterSetStatusSet() {}

    // Set numbers count from 1.
    virtual DSIParamSetStatus GetStatus(uint32_t in_setNumber) const = 0;
    virtual void SetStatus(uint32_t in_setNumber, DSIParamSetStatus in_status) = 0;

    // Every set of the array, ignored ones included.
    virtual uint32_t GetStatusSetCount() const = 0;
    virtual bool IsEmpty() const = 0;
};

} // namespace DSI
} // namespace Varav

#endif
