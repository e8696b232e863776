#ifndef VARAV_SUPPORT_WIDESTREAMCONVERTER_H
#define VARAV_SUPPORT_WIDESTREAMCONVERTER_H

// Stream converter through ICU: source bytes become UTF-16 in an intermediate buffer inside the
// object, which is then written into the targets. A terminated target of one-byte units receives
// whole code points only; the bytes of one that did not fit are held back for the next target. A
// terminated target of wider units is filled with whole code units up to its terminator.

#include "Support/AbstractWideStreamConverter.h"

#include <unicode/ucnv.h>

namespace Varav
{
namespace Support
{

class WideStreamConverter : public AbstractWideStreamConverter
{
public:
    WideStreamConverter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                        bool in_isNulTerminated);
    ~WideStreamConverter() override;

    WideStreamConverter(const WideStreamConverter&) = delete;
    WideStreamConverter& operator=(const WideStreamConverter&) = delete;

    void ReInitialize() override;

    // Code units the intermediate buffer holds; sources longer than this are taken in several passes.
    // Small, because a statement keeps a converter for each column it reads as text of another
    // encoding: a long value costs more passes, never more memory in each of them.
    static constexpr int INTERMEDIATE_UNITS = 4096;

protected:
    void DoConvert() override;
    void DoConvertWithNul() override;
    void OnSourceSet() override;

private:
    // Most bytes held back for one code point; stateful and three-byte encodings can take
    // more than their nominal code-point size.
    static constexpr int MAX_HELD_BYTES = 32;

    void FillIntermediate();

    // Writes intermediate text into the target up to in_limit; true when it stopped there with
    // data left.
    bool ConvertToLimit(unsigned char* in_limit);

    // Converts into the target up to in_limit and records whether it is full and data is left.
    void FillUpTo(unsigned char* in_limit);

    bool WriteHeldBytes();
    void FinishTarget();

    // Moves the bytes written since in_entry back into the held bytes.
    void TakeBack(unsigned char* in_entry);

    // A target that took nothing yet takes the whole code units of the held bytes that fit
    // beside its terminator: when not even one character fits, its first units go now and
    // the rest in the next target, so that every target moves on.
    void WriteUnitsOfHeld();

    UConverter* m_sourceConverter;
    UConverter* m_targetConverter;
    UChar m_intermediate[INTERMEDIATE_UNITS];
    const UChar* m_intermediatePos;
    const UChar* m_intermediateEnd;
    unsigned char m_heldBytes[MAX_HELD_BYTES];
    uint8_t m_heldCount;
    // Bytes one code point may take in the target, at least the nominal code-point size.
    int m_maxCodePointBytes;
};

} // namespace Support
} // namespace Varav

#endif
