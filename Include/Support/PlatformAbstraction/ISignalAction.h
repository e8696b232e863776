// What the signal registry does when a registered signal arrives.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_ISIGNALACTION_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_ISIGNALACTION_H

namespace Varav
{
namespace Support
{

class ISignalAction
{
public:
    virtual ~ISignalAction() {}

    // Runs on the registry's dispatch thread, not in signal context, so it may lock, allocate
    // and log.
    virtual void DoAction(int in_signal) = 0;

    // True when the action stays installed for further deliveries of the signal.
    virtual bool IsPersistent(int in_signal) = 0;
};

} // namespace Support
} // namespace Varav

#endif
