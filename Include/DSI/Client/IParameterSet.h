// The parameters of one parameter set as a data store sees them during an execution: one
// source per parameter of one direction, refilled for every set.
#ifndef VARAV_DSI_CLIENT_IPARAMETERSET_H
#define VARAV_DSI_CLIENT_IPARAMETERSET_H

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class IParameterSource;

class IParameterSet
{
public:
    virtual ~IParameterSet() {}

    // Empties io_sources and appends the set's sources in ascending parameter number; they
    // stay owned by the set.
    virtual void GetParamSources(std::vector<IParameterSource*>& io_sources) = 0;

    // The statement's parameter count (not only this direction's).
    virtual uint16_t GetTotalNumParams() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
