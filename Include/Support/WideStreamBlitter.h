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

    void ReInitialize() override;

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;

private:
    // Copies up to in_maxBytes source bytes into the target.
    void CopyUpTo(int64_t in_maxBytes);

    // The bytes of a terminated chunk: the whole code units that fit, backed off to a character
    // boundary in UTF-8 unless no whole character fits.
    int64_t BackOffToCharacter(int64_t in_maxBytes);

    // Bytes at the start of the source that finish a UTF-8 character whose first bytes went
    // into an earlier target.
    int64_t m_tailBytes = 0;
};

} // namespace Support
} // namespace Varav

#endif
