// What a query executor calls back while it describes the parameters of its statement: one
// registration per parameter, answered with the source through which it is described.
#ifndef VARAV_DSI_CLIENT_IPARAMETERMANAGER_H
#define VARAV_DSI_CLIENT_IPARAMETERMANAGER_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IParameterSource;

class IParameterManager
{
public:
    virtual ~IParameterManager() {}
    // in_number counts from 1. The source stays owned by the manager.
    virtual IParameterSource* RegisterParameter(uint16_t in_number) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
