// The length, precision and scale shown for a parameter of a given SQL type: text and binary
// parameters take the configured length, decimals the configured precision and scale, timestamps
// milliseconds, other types their standard description.
#ifndef VARAV_VIDOVEV_POPARAMETERDESCRIBER_H
#define VARAV_VIDOVEV_POPARAMETERDESCRIBER_H

#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"

namespace Varav
{
namespace Vidovev
{

class POParameterDescriber
{
public:
    // Fills io_description from its m_sqlType.
    static void Describe(const VidovevSettings& in_settings, POParameterDescription& io_description);
};

} // namespace Vidovev
} // namespace Varav

#endif
