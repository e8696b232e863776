/*
 * Converts a GUID value into its 16-byte structure or into narrow or wide text. The structure is a
 * plain byte copy; both text conversions rebuild the value with ReadGuid and refuse a target
 * length without room for the whole text and its terminator.
 */
#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"

#include "Support/TypedDataWrapper/ZOVGuid.h"

#include "SqlToCFunctorUtilities.h"

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

const int32_t GUID_STRUCT_SIZE = 16;
const int32_t TEXT_LENGTH = static_cast<int32_t>(ZOVGuid::GUID_TEXT_LENGTH);

// The value's storage: Data1, Data2, Data3 and Data4 as in SQLGUID, then the value's flag.
ZOVGuid ReadGuid(const void* in_src)
{
    uint8_t data4[8];
    std::memcpy(data4, static_cast<const unsigned char*>(in_src) + 8, sizeof(data4));
    return ZOVGuid(ReadAt<uint32_t>(in_src, 0), ReadAt<uint16_t>(in_src, 4), ReadAt<uint16_t>(in_src, 6),
                   data4);
}

} // namespace

void GuidToGuidFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener&)
{
    io_dstLen = GUID_STRUCT_SIZE;
    if (nullptr != out_dst)
    {
        // Only the first 16 bytes of the storage are taken; the flag that follows them stays out
        // of the target.
        std::memcpy(out_dst, in_src, GUID_STRUCT_SIZE);
    }
}

void GuidToCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    io_dstLen = m_targetLength;
    // A length equal to the text's is refused too, since the terminator needs one more character.
    // io_dstLen then keeps m_targetLength.
    if (m_targetLength <= TEXT_LENGTH)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    if (nullptr != out_dst)
    {
        ReadGuid(in_src).ToCharArray(static_cast<char*>(out_dst), true);
    }
    io_dstLen = TEXT_LENGTH;
}

void GuidToWCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                    IConversionListener& in_listener)
{
    const int32_t unit = CodeUnitSize(m_targetEncoding);
    io_dstLen = m_targetLength;
    // m_targetLength is compared in bytes here, so the terminator takes a whole code unit as well.
    if ((TEXT_LENGTH + 1) * unit > m_targetLength)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    char text[TEXT_LENGTH + 1];
    ReadGuid(in_src).ToCharArray(text, true);
    // Bytes without the terminator, set for a null target as well.
    io_dstLen = TEXT_LENGTH * unit;
    if ((nullptr != out_dst) && !WidenAscii(text, TEXT_LENGTH, out_dst, m_targetLength, m_targetEncoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

} // namespace Support
} // namespace Varav
