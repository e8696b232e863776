// An object of the data-store interface that posts its warnings to a listener and reads its
// message texts from a message source.
#ifndef VARAV_DSI_IWARNINGSOURCE_H
#define VARAV_DSI_IWARNINGSOURCE_H

namespace Varav
{
namespace Support
{
class IMessageSource;
class IWarningListener;
template <class T> class SharedPtr;
} // namespace Support

namespace DSI
{

class IWarningSource
{
public:
    virtual ~IWarningSource() {}

    virtual Support::SharedPtr<Support::IMessageSource> GetMessageSource() = 0;

    // The registered listener, or null; not owned.
    virtual Support::IWarningListener* GetWarningListener() = 0;

    // Replaces any earlier listener; the listener is not owned.
    virtual void RegisterWarningListener(Support::IWarningListener* in_listener) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
