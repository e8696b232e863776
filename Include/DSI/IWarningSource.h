// An object of the data-store interface that posts its warnings to a listener.
#ifndef VARAV_DSI_IWARNINGSOURCE_H
#define VARAV_DSI_IWARNINGSOURCE_H

namespace Varav
{
namespace DSI
{

class IWarningSource
{
public:
    virtual ~IWarningSource() {}
};

} // namespace DSI
} // namespace Varav

#endif
