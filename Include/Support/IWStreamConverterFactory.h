#ifndef VARAV_SUPPORT_IWSTREAMCONVERTERFACTORY_H
#define VARAV_SUPPORT_IWSTREAMCONVERTERFACTORY_H

// Creates the stream converter that suits a pair of encodings.

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IWStreamConverter.h"

namespace Varav
{
namespace Support
{

class IWStreamConverterFactory
{
public:
    virtual ~IWStreamConverterFactory() {}

    // A new converter, owned by the caller; in_isNulTerminated gives every target a terminator
    // of one code unit.
    virtual AutoPtr<IWStreamConverter> MakeNewWStreamConverter(EncodingType in_sourceEncoding,
                                                               EncodingType in_targetEncoding,
                                                               bool in_isNulTerminated) = 0;
};

} // namespace Support
} // namespace Varav

#endif
