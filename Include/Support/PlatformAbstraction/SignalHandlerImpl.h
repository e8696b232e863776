// Signal dispositions over sigaction.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_SIGNALHANDLERIMPL_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_SIGNALHANDLERIMPL_H

namespace Varav
{
namespace Support
{

class SignalHandlerImpl
{
public:
    typedef void (*SignalHandlerFunction)(int);

    // True when the signal's disposition is not the default (an ignored signal counts).
    static bool IsHandlerSet(int in_signal);

    // Installs the handler with an empty mask and no flags; returns the previous handler.
    static SignalHandlerFunction SetSignalHandler(int in_signal, SignalHandlerFunction in_handler);

    // Restores the default disposition.
    static void UnSetSignalHandler(int in_signal);
};

} // namespace Support
} // namespace Varav

#endif
