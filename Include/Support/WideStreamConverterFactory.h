#ifndef VARAV_SUPPORT_WIDESTREAMCONVERTERFACTORY_H
#define VARAV_SUPPORT_WIDESTREAMCONVERTERFACTORY_H

// Copies where no conversion is needed, converts through ICU otherwise.

#include "Support/IWStreamConverterFactory.h"

namespace Varav
{
namespace Support
{

class WideStreamConverterFactory : public IWStreamConverterFactory
{
public:
    AutoPtr<IWStreamConverter> MakeNewWStreamConverter(EncodingType in_sourceEncoding,
                                                       EncodingType in_targetEncoding,
                                                       bool in_isNulTerminated) override;
};

} // namespace Support
} // namespace Varav

#endif
