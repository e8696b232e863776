// The data engine of a statement: prepares and runs its SQL and makes its catalog results.
#ifndef VARAV_DSI_IDATAENGINE_H
#define VARAV_DSI_IDATAENGINE_H

namespace Varav
{
namespace DSI
{

class IDataEngine
{
public:
    virtual ~IDataEngine() {}
};

} // namespace DSI
} // namespace Varav

#endif
