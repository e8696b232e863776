// Orders encoded values by the code points of their characters (CodePointOrder: byte by byte for
// UTF-8, by ranked code units for UTF-16), trailing spaces and tabs ignored.
#ifndef VARAV_DSI_DSIBINARYCOLLATOR_H
#define VARAV_DSI_DSIBINARYCOLLATOR_H

#include "DSI/ICollator.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"

namespace Varav
{
namespace DSI
{

class DSIBinaryCollator : public ICollator
{
public:
    explicit DSIBinaryCollator(Support::EncodingType in_encoding);

    int32_t Compare(const void* in_left, uint32_t in_leftLength, const void* in_right,
                    uint32_t in_rightLength) override;

    // The encoding whose trailing spaces and tabs the comparison ignores.
    Support::EncodingType GetEncoding() const { return m_encoding; }

private:
    Support::EncodingType m_encoding;
    Support::AutoPtr<Support::RightTrimmer> m_leftTrimmer;
    Support::AutoPtr<Support::RightTrimmer> m_rightTrimmer;
};

} // namespace DSI
} // namespace Varav

#endif
