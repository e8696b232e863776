#ifndef VARAV_SUPPORT_RIGHTTRIMMER_H
#define VARAV_SUPPORT_RIGHTTRIMMER_H

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <utility>

namespace Varav
{
namespace Support
{

class SqlData;

// Gives the length of character data without its trailing spaces and tabs, in the data's own
// encoding: a backward scan of whole code units where the encoding allows it, a decode, trim
// and re-encode otherwise. Collators keep one per encoding.
class RightTrimmer
{
public:
    // The start of the trimmed value and its length in bytes.
    typedef std::pair<const unsigned char*, unsigned int> Result;

    virtual ~RightTrimmer() {}

    // A scanning trimmer for ASCII-compatible, UTF-16 and UTF-32 encodings, a copying one for
    // every other encoding. An encoding outside the known ones gets a byte-wise trimmer.
    static AutoPtr<RightTrimmer> CreateRightTrimmer(EncodingType in_encoding);

    // A copying trimmer's result points into its own buffer, valid until its next call.
    virtual Result RightTrim(const unsigned char* in_data, unsigned int in_length) = 0;

    // The value's bytes, trimmed; a NULL value gives (null, 0).
    Result RightTrim(SqlData& in_data);
};

} // namespace Support
} // namespace Varav

#endif
