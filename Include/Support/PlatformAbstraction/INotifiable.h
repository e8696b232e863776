// Told when something it listens to has happened; a Thread notifies its listener once its
// body has returned.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_INOTIFIABLE_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_INOTIFIABLE_H

namespace Varav
{
namespace Support
{

class INotifiable
{
public:
    virtual ~INotifiable() {}

    virtual void Notify() = 0;
};

} // namespace Support
} // namespace Varav

#endif
