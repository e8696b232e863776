// Orders encoded values with an ICU collator set up from a collating sequence; trailing blanks
// never count. One collator serves one thread at a time.
#ifndef VARAV_DSI_DSIUNICODECOLLATOR_H
#define VARAV_DSI_DSIUNICODECOLLATOR_H

#include "DSI/DSICollatingSequence.h"
#include "DSI/ICollator.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"

#include <unicode/ucol.h>

#include <string>

namespace Varav
{
namespace DSI
{

class DSIUnicodeCollator : public ICollator
{
public:
    DSIUnicodeCollator(const DSICollatingSequence& in_sequence, Support::EncodingType in_encoding);

    ~DSIUnicodeCollator() override;

    DSIUnicodeCollator(const DSIUnicodeCollator&) = delete;
    DSIUnicodeCollator& operator=(const DSIUnicodeCollator&) = delete;

    // Raises InvalidArgument for a byte length that is not whole code units of the encoding,
    // and through VerifyICUStatusCode for an ICU failure.
    int32_t Compare(const void* in_left, uint32_t in_leftLength, const void* in_right,
                    uint32_t in_rightLength) override;

    // The ICU locale of a sequence: language, then _country, _variant, @collation=keyword.
    static std::string BuildLocaleString(const DSICollatingSequence& in_sequence);

    const std::string& GetLocaleString() const { return m_localeString; }

protected:
    UCollator* GetCollator() const { return m_collator; }

    const DSICollatingSequence& GetSequence() const { return m_sequence; }

    // Throws InvalidArgument unless the byte length holds whole code units of the encoding.
    static void CheckWholeCodeUnits(Support::EncodingType in_encoding, uint32_t in_length);

private:
    void SetUpCollator();

    Support::EncodingType m_encoding;
    DSICollatingSequence m_sequence;
    std::string m_localeString;
    UCollator* m_collator;
    Support::AutoPtr<Support::RightTrimmer> m_leftTrimmer;
    Support::AutoPtr<Support::RightTrimmer> m_rightTrimmer;
};

} // namespace DSI
} // namespace Varav

#endif
