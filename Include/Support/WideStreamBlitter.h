#ifndef VARAV_SUPPORT_WIDESTREAMBLITTER_H
#define VARAV_SUPPORT_WIDESTREAMBLITTER_H

// Stream converter for data that needs no conversion (the same encoding on both sides, or
// US-ASCII into an ASCII-compatible one-byte encoding): plain copies.

#include "Support/AbstractWideStreamConverter.h"

namespace Varav
{
namespace Support
{

class WideStreamBlitter : public AbstractWideStreamConverter
{
public:
    WideStreamBlitter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                      bool in_isNulTerminated);

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;

private:
    // Copies up to in_maxBytes source bytes into the target.
    void CopyUpTo(int64_t in_maxBytes);

    // The largest count up to in_maxBytes that ends on a character boundary of the source.
    int64_t BackOffToCharacter(int64_t in_maxBytes) const;
};

} // namespace Support
} // namespace Varav

#endif
