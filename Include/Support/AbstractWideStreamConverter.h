#ifndef VARAV_SUPPORT_ABSTRACTWIDESTREAMCONVERTER_H
#define VARAV_SUPPORT_ABSTRACTWIDESTREAMCONVERTER_H

// State and driving logic shared by the stream converters; a subclass supplies one step that
// fills the current target, with or without a terminator.

#include "Support/IWStreamConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class AbstractWideStreamConverter : public IWStreamConverter
{
public:
    AbstractWideStreamConverter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                                bool in_isNulTerminated);

    void SetSource(const unsigned char* in_source, int in_length) override;
    void SetTarget(unsigned char* out_target, int in_length) override;
    bool CanConvert(EncodingType in_sourceEncoding, EncodingType in_targetEncoding) override;
    int Convert(bool in_isReturnWritten) override;
    bool HasTargetDataLeft() override;
    void ReInitialize() override;

protected:
    virtual void DoConvert() = 0;
    virtual void DoConvertWithNul() = 0;

    // Called by SetSource once the new source is in place.
    virtual void OnSourceSet() {}

    unsigned char* GetTargetEnd() const { return m_targetStart + m_targetLength; }
    const unsigned char* GetSourceEnd() const { return m_sourceStart + m_sourceLength; }

    EncodingType m_sourceEncoding;
    EncodingType m_targetEncoding;
    bool m_isNulTerminated;
    bool m_isSourceUsedUp;
    bool m_isTargetFull;
    bool m_isDataLeft;
    const unsigned char* m_sourceStart;
    const unsigned char* m_sourcePos;
    int m_sourceLength;
    unsigned char* m_targetStart;
    unsigned char* m_targetPos;
    int m_targetLength;
    int m_bytesWritten;
    uint8_t m_unitSize;
    uint8_t m_codePointSize;
};

} // namespace Support
} // namespace Varav

#endif
