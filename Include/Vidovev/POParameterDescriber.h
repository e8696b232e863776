// The length, precision and scale shown for a parameter of a given SQL type: text and binary
// parameters take the configured length, decimals the configured precision and scale, timestamps
// milliseconds, other types their standard description.
#ifndef VARAV_VIDOVEV_POPARAMETERDESCRIBER_H
#define VARAV_VIDOVEV_POPARAMETERDESCRIBER_H

#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"

namespace Varav
{
namespace DSI
{
class IParameterManager;
} // namespace DSI

namespace Vidovev
{

class POParameterDescriber
{
public:
    // Fills io_description from its m_sqlType; a DECIMAL takes the precision and scale the
    // server gave for the parameter when they are usable (VidovevUtils::AreDecimalDigitsUsable),
    // else the configured ones.
    static void Describe(const VidovevSettings& in_settings, int32_t in_serverPrecision, int32_t in_serverScale,
                         POParameterDescription& io_description);

    // Registers the 1-based parameter with the ODBC layer's manager and describes it there: an
    // unnamed input parameter of the description's type, length, precision and scale.
    static void Register(DSI::IParameterManager& io_manager, uint16_t in_number,
                         const POParameterDescription& in_description);
};

} // namespace Vidovev
} // namespace Varav

#endif
