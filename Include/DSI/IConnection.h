// A connection of a data store: the parent of its statements and the owner of the connection's
// bulk converter factory.
#ifndef VARAV_DSI_ICONNECTION_H
#define VARAV_DSI_ICONNECTION_H

#include "DSI/IWarningSource.h"

namespace Varav
{
namespace DSI
{

class IConnection : public IWarningSource
{
public:
    virtual ~IConnection() {}
};

} // namespace DSI
} // namespace Varav

#endif
