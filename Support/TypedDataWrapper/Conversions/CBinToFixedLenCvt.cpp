#include "Support/TypedDataWrapper/Conversions/CBinToFixedLenCvt.h"

#include "ConverterValueAccess.h"

#include <cstddef>
#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

static_assert(sizeof(ZOVExactNumericType) == 38, "the exact numeric image is 38 bytes");
static_assert(sizeof(ZOVGuid) == 20, "the GUID image is 20 bytes");
static_assert(sizeof(ZOVDate) == 6, "the date image is 6 bytes");
static_assert(sizeof(ZOVTime) == 12, "a time value is 12 bytes");
static_assert(sizeof(ZOVTimestamp) == 16, "the timestamp image is 16 bytes");

// The number of bytes an application's image of a T has.
template <class T> constexpr uint32_t ImageSize()
{
    return static_cast<uint32_t>(sizeof(T));
}

// Hour, minute and second, then the fraction, with no padding between them.
constexpr uint32_t TIME_IMAGE_SIZE = 10;

template <> constexpr uint32_t ImageSize<ZOVTime>()
{
    return TIME_IMAGE_SIZE;
}

// Stores the image into the target. Returns false when the image cannot be a value of the
// type at all, in which case the target is not written.
template <class T> bool StoreImage(const uint8_t* in_image, void* out_target)
{
    std::memcpy(out_target, in_image, sizeof(T));
    return true;
}

// The register of an exact numeric is indexed by its word count, so an image with a count
// outside the register would let later arithmetic read and write beyond the value.
template <> bool StoreImage<ZOVExactNumericType>(const uint8_t* in_image, void* out_target)
{
    uint16_t wordCount = 0;
    std::memcpy(&wordCount, in_image + offsetof(ZOVExactNumericType, m_wordCount), sizeof(wordCount));
    if ((wordCount < 2) || (wordCount > ZOVExactNumericType::MAX_WORDS))
    {
        return false;
    }
    std::memcpy(out_target, in_image, sizeof(ZOVExactNumericType));
    return true;
}

// The flag byte becomes a proper bool: any byte but 0 means valid.
template <> bool StoreImage<ZOVGuid>(const uint8_t* in_image, void* out_target)
{
    ZOVGuid* target = static_cast<ZOVGuid*>(out_target);
    std::memcpy(&target->Data1, in_image + offsetof(ZOVGuid, Data1), sizeof(target->Data1));
    std::memcpy(&target->Data2, in_image + offsetof(ZOVGuid, Data2), sizeof(target->Data2));
    std::memcpy(&target->Data3, in_image + offsetof(ZOVGuid, Data3), sizeof(target->Data3));
    std::memcpy(target->Data4, in_image + offsetof(ZOVGuid, Data4), sizeof(target->Data4));
    target->isValid = (0 != in_image[offsetof(ZOVGuid, isValid)]);
    return true;
}

template <> bool StoreImage<ZOVTime>(const uint8_t* in_image, void* out_target)
{
    ZOVTime* target = static_cast<ZOVTime*>(out_target);
    std::memcpy(&target->hour, in_image, sizeof(target->hour));
    std::memcpy(&target->minute, in_image + 2, sizeof(target->minute));
    std::memcpy(&target->second, in_image + 4, sizeof(target->second));
    std::memcpy(&target->fraction, in_image + 6, sizeof(target->fraction));
    return true;
}

// An interval's negative flag becomes a proper bool as the GUID's flag does.
#define VARAV_STORE_INTERVAL_IMAGE(in_type)                                                                  \
    template <> bool StoreImage<in_type>(const uint8_t* in_image, void* out_target)                          \
    {                                                                                                        \
        std::memcpy(out_target, in_image, sizeof(in_type));                                                  \
        static_cast<in_type*>(out_target)->isNegative = (0 != in_image[offsetof(in_type, isNegative)]);      \
        return true;                                                                                         \
    }

VARAV_STORE_INTERVAL_IMAGE(ZOVSingleFieldInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVYearMonthInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVDayHourInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVDayMinuteInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVDaySecondInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVHourMinuteInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVHourSecondInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVMinuteSecondInterval)
VARAV_STORE_INTERVAL_IMAGE(ZOVSecondInterval)

#undef VARAV_STORE_INTERVAL_IMAGE

} // namespace

template <class T>
AutoPtr<ConversionResult> CBinToFixedLenCvt<T>::Convert(SqlCData& in_source, SqlData& io_target)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(T)));
    io_target.SetNull(false);

    // A shorter and a longer buffer are refused alike: neither is the image of a value.
    if (ImageSize<T>() != ConverterValueAccess::GetSourceLength(in_source))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    io_target.SetLength(static_cast<uint32_t>(sizeof(T)));
    if (!StoreImage<T>(ConverterValueAccess::GetSourceBytes(in_source), io_target.GetBuffer()))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
    }
    return AutoPtr<ConversionResult>();
}

#define VARAV_DEFINE_INSTANCE(in_type) template class CBinToFixedLenCvt<in_type>;
VARAV_CBIN_TO_FIXED_LEN_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
