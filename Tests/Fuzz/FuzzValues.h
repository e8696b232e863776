// What the conversion fuzz targets share: the SQL and C type codes, values of each SQL type made
// from fuzz input (as a server could send them), C buffers of exactly the size an application
// declares, and a warning listener that keeps nothing.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "Support/AutoPtr.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"
#include "Support/varav_wstring.h"

namespace VaravFuzz
{

// clang-format off
const int16_t kSqlTypes[] = {
    SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR, SQL_DECIMAL, SQL_NUMERIC,
    SQL_SMALLINT, SQL_INTEGER, SQL_REAL, SQL_FLOAT, SQL_DOUBLE, SQL_BIT, SQL_TINYINT, SQL_BIGINT, SQL_BINARY,
    SQL_VARBINARY, SQL_LONGVARBINARY, SQL_TYPE_DATE, SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_INTERVAL_YEAR,
    SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR, SQL_INTERVAL_MINUTE,
    SQL_INTERVAL_SECOND, SQL_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND,
    SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND, SQL_GUID};

// The subset of kSqlTypes that holds character data, for picking a text type alone. In
// FillSqlValue each of these takes the branch that copies input bytes as text, cut to whole code
// units when the metadata is wide.
const int16_t kCharacterSqlTypes[] = {SQL_CHAR,  SQL_VARCHAR,  SQL_LONGVARCHAR,
                                      SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR};

// SQL_C_DEFAULT names no layout of its own, so CBuffer also needs the SQL type to size a buffer
// for it.
const int16_t kCTypes[] = {
    SQL_C_CHAR, SQL_C_WCHAR, SQL_C_SSHORT, SQL_C_USHORT, SQL_C_SLONG, SQL_C_ULONG, SQL_C_FLOAT, SQL_C_DOUBLE,
    SQL_C_BIT, SQL_C_STINYINT, SQL_C_UTINYINT, SQL_C_SBIGINT, SQL_C_UBIGINT, SQL_C_BINARY, SQL_C_TYPE_DATE,
    SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP, SQL_C_NUMERIC, SQL_C_GUID, SQL_C_INTERVAL_YEAR, SQL_C_INTERVAL_MONTH,
    SQL_C_INTERVAL_YEAR_TO_MONTH, SQL_C_INTERVAL_DAY, SQL_C_INTERVAL_HOUR, SQL_C_INTERVAL_MINUTE,
    SQL_C_INTERVAL_SECOND, SQL_C_INTERVAL_DAY_TO_HOUR, SQL_C_INTERVAL_DAY_TO_MINUTE,
    SQL_C_INTERVAL_DAY_TO_SECOND, SQL_C_INTERVAL_HOUR_TO_MINUTE, SQL_C_INTERVAL_HOUR_TO_SECOND,
    SQL_C_INTERVAL_MINUTE_TO_SECOND, SQL_C_DEFAULT};
// clang-format on

template <typename T, size_t N> T PickFrom(FuzzInput& io_input, const T (&in_values)[N])
{
    // N comes from the array's type, so a new table entry is picked without any other change,
    // though it also shifts what existing inputs select. With the six entries of
    // kCharacterSqlTypes, input bytes 08 00 read as 8, and 8 % 6 = 2 gives SQL_LONGVARCHAR.
    // Used-up input gives the first entry.
    return in_values[io_input.Pick(N)];
}

// Takes every post; a post must name its message.
class FuzzWarningListener : public Varav::Support::IWarningListener
{
public:
    typedef Varav::Support::varav_wstring Key;
    typedef std::vector<Key> Params;

    // The locale is fixed and SetLocale drops its argument, so one input cannot change what the
    // next one sees.
    std::string GetLocale() override { return "en-US"; }
    void SetLocale(const std::string&) override {}
    // Like the overloads that follow, this keeps nothing and passes just the key or text to Named.
    void PostError(Varav::Support::DiagState, int, const Key& in_key, const Params&, int, int) override
    {
        Named(in_key);
    }
    void PostError(Varav::Support::DiagState, int, const Key& in_key, int, int) override { Named(in_key); }
    void PostError(const Varav::Support::SQLState&, int, const Key& in_key, const Params&, int, int) override
    {
        Named(in_key);
    }
    void PostError(const Varav::Support::SQLState&, int, const Key& in_key, int, int) override
    {
        Named(in_key);
    }
    // Reads the same accessor that ValueOrCheckedDiagnostic checks, so a posted exception and a
    // thrown one meet the same demand.
    void PostError(Varav::Support::ErrorException& in_error) override
    {
        Named(in_error.GetMessageKeyOrText());
    }
    // Preformatted posts carry finished text in place of a key; it must not be empty either.
    void PostPreformattedError(Varav::Support::DiagState, int, const Key& in_text, int, int) override
    {
        Named(in_text);
    }
    void PostPreformattedError(const Varav::Support::SQLState&, int, const Key& in_text, int, int) override
    {
        Named(in_text);
    }
    void PostPreformattedWarning(Varav::Support::DiagState, int, const Key& in_text, int, int) override
    {
        Named(in_text);
    }
    void PostPreformattedWarning(const Varav::Support::SQLState&, int, const Key& in_text, int, int) override
    {
        Named(in_text);
    }
    void PostWarning(Varav::Support::DiagState, int, const Key& in_key, int, int) override { Named(in_key); }
    void PostWarning(const Varav::Support::SQLState&, int, const Key& in_key, int, int) override
    {
        Named(in_key);
    }
    void PostWarning(Varav::Support::DiagState, int, const Key& in_key, const Params&, int, int) override
    {
        Named(in_key);
    }
    void PostWarning(const Varav::Support::SQLState&, int, const Key& in_key, const Params&, int,
                     int) override
    {
        Named(in_key);
    }
    void PostWarning(Varav::Support::ErrorException& in_error, Varav::Support::DiagState) override
    {
        Named(in_error.GetMessageKeyOrText());
    }
    void PostWarning(Varav::Support::ErrorException& in_error, const Varav::Support::SQLState&) override
    {
        Named(in_error.GetMessageKeyOrText());
    }

private:
    // Require aborts instead of throwing, so an empty key ends the run even when the post happens
    // inside a step whose exceptions are caught.
    static void Named(const Key& in_key) { Require(0 < in_key.GetLength(), "a post without a message key"); }
};

// The platform the converters reach (string converters, stream converters) and the settings
// reader, set up once as the driver sets them up when it is loaded: code that reads a setting
// (the memory manager's limits, the swap files' folder when a sort spills) finds the reader.
inline void InitializePlatformOnce()
{
    // A function-local static runs its initializer on the first call and, by the language's
    // guarantee, once even with several threads. Later calls do nothing, so a target can call this
    // at the top of every input. Should the lambda throw, the next call tries again.
    static const bool initialized = []()
    {
        Varav::Support::Platform::InitializePlatform(false);
        Varav::Support::VaravSettingReader::InitializeInstance(Varav::Support::varav_wstring("varav.ini"),
                                                               Varav::Support::varav_wstring("KOLVOINI"),
                                                               Varav::Support::varav_wstring("Driver"));
        return true;
    }();
    (void)initialized;
}

// An SQL type description with sizes from the input, as a server's column description could
// give them; false (with a diagnostic) when the description itself is refused.
inline Varav::Support::AutoPtr<Varav::Support::SqlTypeMetadata> MakeSqlMetadata(FuzzInput& io_input,
                                                                                int16_t in_sqlType)
{
    using namespace Varav::Support;
    // Stays empty when the factory throws, so callers must test the result before using it. When a
    // setter throws later, the pointer is already assigned and the description comes back with the
    // settings made up to that point.
    AutoPtr<SqlTypeMetadata> metadata;
    // Each bit of shape switches one choice: 1 unsigned, 2 a small length, 4 a 16-bit length, 8
    // precision, 16 scale. For example 0x0A sets a small length and a precision, and leaves the
    // scale as the factory made it.
    const uint8_t shape = io_input.Byte();
    const bool isUnsigned = 0 != (shape & 1);
    ValueOrDiagnostic(
        [&]()
        {
            metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, isUnsigned);
            // Bit 2 wins over bit 4: with both set, one byte is read and the length is 0 to 11.
            // Bit 4 alone reads two bytes and reaches 65535.
            if (shape & 2)
            {
                metadata->SetLengthOrIntervalPrecision(io_input.Byte() % 12);
            }
            else if (shape & 4)
            {
                metadata->SetLengthOrIntervalPrecision(io_input.Uint16());
            }
            if (shape & 8)
            {
                // Gives -5 to 44, so negative precisions are tried too: byte 3 becomes -2 and byte
                // 49 becomes 44.
                metadata->SetPrecision(static_cast<int16_t>(io_input.Byte() % 50 - 5));
            }
            if (shape & 16)
            {
                // Chosen independently of the precision, so the scale may be negative or larger
                // than the precision.
                metadata->SetScale(static_cast<int16_t>(io_input.Byte() % 50 - 5));
            }
        });
    return metadata;
}

// T must be the structure that lies in the buffer, since the cast is unchecked. Called after the
// raw copy, because a copied byte need not be a valid bool, while this assignment stores one.
template <typename T> void SetSign(void* io_value, bool in_isNegative)
{
    static_cast<T*>(io_value)->isNegative = in_isNegative;
}

// Fills an SQL value of the metadata's type from the input: text and bytes of any length (wide
// text in whole code units), fixed-size values from raw bytes with their flags made valid, and
// exact numerics from digits and an exponent.
inline void FillSqlValue(FuzzInput& io_input, Varav::Support::SqlData& io_value)
{
    using namespace Varav::Support;
    const SqlTypeMetadata& metadata = *io_value.GetMetadata();
    const int16_t type = metadata.GetSqlType();
    io_value.SetNull(false);
    // This first switch handles the types that need more than a plain copy, and each of its cases
    // returns. Fixed-size types fall out through default to the second switch.
    switch (type)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
    {
        // The first byte asks for a length of 0 to 255; fewer bytes come back when the input runs
        // short.
        std::string bytes = io_input.Bytes(io_input.Byte());
        if (metadata.IsWideType())
        {
            const size_t unit =
                (ENC_UTF32_LE == metadata.GetEncoding() || ENC_UTF32_BE == metadata.GetEncoding()) ? 4 : 2;
            // Drops the trailing part of a code unit: 11 bytes with a unit of 4 become 8, and a
            // single byte with a unit of 2 becomes empty.
            bytes.resize(bytes.size() - bytes.size() % unit);
        }
        // The length must be set before the buffer is fetched and filled. The copy below is then
        // capped by the length the value reports, in case it is less than what was asked for.
        io_value.SetLength(static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty())
        {
            std::memcpy(io_value.GetBuffer(), bytes.data(),
                        std::min<size_t>(bytes.size(), io_value.GetLength()));
        }
        return;
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    {
        std::string text = io_input.Bytes(io_input.Byte() % 90);
        for (char& c : text)
        {
            // strchr also finds the terminating zero of its string, so a zero byte would pass as
            // an allowed character without the second test.
            if (nullptr == std::strchr("0123456789.-+eE", c) || '\0' == c)
            {
                // Maps any other byte onto one of 14 characters: 'A' is 65, 65 % 14 = 9, which
                // gives '9'. The unsigned cast keeps the index from going negative where char is
                // signed.
                c = "0123456789.-e+"[static_cast<uint8_t>(c) % 14];
            }
        }
        // Parsed quietly, since allowed characters in a random order need not form a number.
        ZOVExactNumericType value(text, false);
        if (!value.IsValid())
        {
            // Widening to 64 bits before subtracting keeps the result exact, from -2147483647 for
            // used-up input to 2147483648 for 0xFFFFFFFF.
            value = ZOVExactNumericType(static_cast<int64_t>(io_input.Uint32()) - 0x7FFFFFFF);
        }
        *static_cast<ZOVExactNumericType*>(io_value.GetBuffer()) = value;
        return;
    }
    default:
        break;
    }
    // The zeros make raw at least 64 bytes long even for empty input, so raw[0] and the copies
    // below have bytes to read. A structure added below must fit in 64 bytes, or in 63 when copied
    // from offset 1.
    const std::string raw = io_input.Bytes(64) + std::string(64, '\0');
    void* buffer = io_value.GetBuffer();
    // The interval cases copy from offset 1, which keeps this sign byte independent of the field
    // bytes.
    const bool sign = 0 != (raw[0] & 1);
    switch (type)
    {
    case SQL_SMALLINT:
        std::memcpy(buffer, raw.data(), 2);
        break;
    case SQL_INTEGER:
    // Any 32-bit pattern can result, so a SQL_REAL may be a NaN or an infinity.
    case SQL_REAL:
        std::memcpy(buffer, raw.data(), 4);
        break;
    // SQL_FLOAT is filled with eight bytes like SQL_DOUBLE, not four like SQL_REAL.
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_BIGINT:
        std::memcpy(buffer, raw.data(), 8);
        break;
    // A SQL_BIT can therefore hold any byte, not just 0 or 1.
    case SQL_BIT:
    case SQL_TINYINT:
        std::memcpy(buffer, raw.data(), 1);
        break;
    case SQL_TYPE_DATE:
        // The bytes are copied with no IsValid check, here and for times and timestamps, so the
        // fields need not form a real date.
        std::memcpy(buffer, raw.data(), sizeof(ZOVDate));
        break;
    case SQL_TYPE_TIME:
        std::memcpy(buffer, raw.data(), sizeof(ZOVTime));
        break;
    case SQL_TYPE_TIMESTAMP:
        std::memcpy(buffer, raw.data(), sizeof(ZOVTimestamp));
        break;
    case SQL_GUID:
        std::memcpy(buffer, raw.data(), sizeof(ZOVGuid));
        // Overwrites whatever byte the copy left in the flag, so the GUID counts as valid whatever
        // its other bytes are.
        static_cast<ZOVGuid*>(buffer)->isValid = true;
        break;
    case SQL_INTERVAL_YEAR:
    case SQL_INTERVAL_MONTH:
    case SQL_INTERVAL_DAY:
    case SQL_INTERVAL_HOUR:
    case SQL_INTERVAL_MINUTE:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVSingleFieldInterval));
        SetSign<ZOVSingleFieldInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_YEAR_TO_MONTH:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVYearMonthInterval));
        SetSign<ZOVYearMonthInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_SECOND:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVSecondInterval));
        SetSign<ZOVSecondInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_DAY_TO_HOUR:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVDayHourInterval));
        SetSign<ZOVDayHourInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_DAY_TO_MINUTE:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVDayMinuteInterval));
        SetSign<ZOVDayMinuteInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_DAY_TO_SECOND:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVDaySecondInterval));
        SetSign<ZOVDaySecondInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_HOUR_TO_MINUTE:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVHourMinuteInterval));
        SetSign<ZOVHourMinuteInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_HOUR_TO_SECOND:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVHourSecondInterval));
        SetSign<ZOVHourSecondInterval>(buffer, sign);
        break;
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        std::memcpy(buffer, raw.data() + 1, sizeof(ZOVMinuteSecondInterval));
        SetSign<ZOVMinuteSecondInterval>(buffer, sign);
        break;
    default:
        // A type added to kSqlTypes without a case here stops the run at once instead of passing
        // on an unfilled value.
        Fail("an SQL type without a filler");
    }
}

// An application buffer of exactly the declared size (at least the type's own size for the
// fixed-size C types, which take no length), so a write past it is caught.
class CBuffer
{
public:
    // in_sqlType tells what SQL_C_DEFAULT stands for: a fixed-size structure unless the SQL type
    // is character or binary data, and the application sizes the buffer for that structure.
    CBuffer(FuzzInput& io_input, Varav::Support::SqlCData& io_data, int16_t in_sqlType)
    {
        Varav::Support::SqlCTypeMetadata& metadata = *io_data.GetMetadata();
        const uint8_t shape = io_input.Byte();
        // Bit 1 favours short buffers of 0 to 47 bytes; otherwise the length is 0 to 2047.
        int32_t length = (shape & 1) ? (io_input.Byte() % 48) : io_input.Uint16() % 2048;
        // The metadata keeps the length taken from the input. The raises further down change only
        // the allocation.
        metadata.SetOctetLength(static_cast<uint32_t>(length));
        if (shape & 2)
        {
            // Gives -6 to 41, negative values included; the scale below has the same range.
            metadata.SetPrecision(static_cast<int16_t>(io_input.Byte() % 48 - 6));
        }
        if (shape & 4)
        {
            metadata.SetScale(static_cast<int16_t>(io_input.Byte() % 48 - 6));
        }
        if (shape & 8)
        {
            metadata.SetLengthOrIntervalPrecision(io_input.Byte() % 14);
        }
        if (metadata.IsFixedLength() && length < metadata.GetFixedCapacity())
        {
            length = metadata.GetFixedCapacity();
        }
        const bool isVariableSql =
            (SQL_CHAR == in_sqlType) || (SQL_VARCHAR == in_sqlType) || (SQL_LONGVARCHAR == in_sqlType) ||
            (SQL_WCHAR == in_sqlType) || (SQL_WVARCHAR == in_sqlType) || (SQL_WLONGVARCHAR == in_sqlType) ||
            (SQL_BINARY == in_sqlType) || (SQL_VARBINARY == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType);
        // A default C type with SQL_INTEGER and length 5 gets 28 bytes, while with SQL_VARCHAR it
        // stays at 5 so that truncation into a short buffer is still reached.
        if ((SQL_C_DEFAULT == metadata.GetCType()) && !isVariableSql && (length < kLargestCStructure))
        {
            length = kLargestCStructure;
        }
        m_bytes.reset(new uint8_t[static_cast<size_t>(length)]);
        // A fixed fill makes bytes the conversion leaves alone the same on each run, so a replay
        // sees what the fuzzer saw.
        std::memset(m_bytes.get(), 0xCC, static_cast<size_t>(length));
        // Bit 16 offers a null pointer while the declared length stays set.
        io_data.SetDataPointer((shape & 16) ? nullptr : m_bytes.get());
    }

private:
    // SQL_INTERVAL_STRUCT, the largest of the fixed-size C structures.
    static constexpr int32_t kLargestCStructure = 28;

    // Owns the memory to which io_data holds a plain pointer, so the CBuffer must outlive every
    // use of that pointer.
    std::unique_ptr<uint8_t[]> m_bytes;
};

} // namespace VaravFuzz
