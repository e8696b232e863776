#ifndef VARAV_SUPPORT_IWSTREAMCONVERTER_H
#define VARAV_SUPPORT_IWSTREAMCONVERTER_H

// Converts character data from one encoding into another chunk by chunk: one source, then one
// target buffer after another, each Convert filling the current target as far as it goes.

#include "Support/EncodingType.h"

namespace Varav
{
namespace Support
{

class IWStreamConverter
{
public:
    virtual ~IWStreamConverter() {}

    // The data to convert; a byte length or SQL_NTS.
    virtual void SetSource(const unsigned char* in_source, int in_length) = 0;

    // The next buffer to fill; a byte length (SQL_NTS is refused: an output buffer has no text
    // whose length could be measured).
    virtual void SetTarget(unsigned char* out_target, int in_length) = 0;

    virtual bool CanConvert(EncodingType in_sourceEncoding, EncodingType in_targetEncoding) = 0;

    // Fills the current target. Returns the bytes written into it (terminator excluded), or -1
    // when in_isReturnWritten is false and the target was not filled.
    virtual int Convert(bool in_isReturnWritten) = 0;

    // True while converted data still waits for a target.
    virtual bool HasTargetDataLeft() = 0;

    // Drops leftover data and converter state so that the object can serve a new value.
    virtual void ReInitialize() = 0;
};

} // namespace Support
} // namespace Varav

#endif
