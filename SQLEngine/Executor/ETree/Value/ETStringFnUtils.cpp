/*
 * Tells whether an encoding can use more than one byte for a character, asking ICU once and
 * keeping the answer in a table shared by all threads.
 */
#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"

#include "Support/ICUUtils.h"
#include "Support/varav_wstring.h"

#include <unicode/ucnv.h>

#include <atomic>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Per encoding: 0 not asked yet, 1 single-byte, 2 multi-byte. Races only repeat the question.
std::atomic<uint8_t> s_isMultiByte[NUM_ENCODING_TYPES];

bool AskConverter(EncodingType in_encoding)
{
    try
    {
        UConverter* converter = ICUUtils::OpenConverter(in_encoding);
        const int maxSize = ucnv_getMaxCharSize(converter);
        ucnv_close(converter);
        return maxSize > 1;
    }
    catch (...)
    {
        // A failure counts as multi-byte, so callers do not take bytes for characters; this answer
        // is cached as well.
        return true;
    }
}

} // namespace

bool ETStringFnUtils::IsMultiByteEncoding(EncodingType in_encoding)
{
    if (ENC_UNSPECIFIED == in_encoding)
    {
        in_encoding = varav_wstring::s_appCharEncoding;
    }
    // Guards the table index; an unknown encoding gets the same cautious answer.
    if ((in_encoding < 0) || (in_encoding >= NUM_ENCODING_TYPES))
    {
        return true;
    }
    uint8_t known = s_isMultiByte[in_encoding].load(std::memory_order_relaxed);
    if (0 == known)
    {
        known = AskConverter(in_encoding) ? 2 : 1;
        s_isMultiByte[in_encoding].store(known, std::memory_order_relaxed);
    }
    return 2 == known;
}

} // namespace SQLEngine
} // namespace Varav
