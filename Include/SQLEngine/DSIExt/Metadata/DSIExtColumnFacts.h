// The type facts that SQLColumns and SQLProcedureColumns report alike, from a column's or a
// parameter's type metadata.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTCOLUMNFACTS_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTCOLUMNFACTS_H

#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct DSIExtColumnFacts
{
    // Bytes of a value of the given column size: wide characters by the encoding's code unit,
    // other character and binary data as the size, everything else its fixed octet length.
    static int32_t BufferLength(const Support::SqlTypeMetadata& in_type, uint32_t in_size)
    {
        if (in_type.IsWideCharacterType())
        {
            return static_cast<int32_t>(
                in_size *
                static_cast<uint32_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(in_type.GetEncoding())));
        }
        if (in_type.IsCharacterType() || in_type.IsBinaryType())
        {
            return static_cast<int32_t>(in_size);
        }
        return static_cast<int32_t>(in_type.GetOctetLength());
    }

    static bool HasOctetLength(const Support::SqlTypeMetadata& in_type)
    {
        return in_type.IsBinaryType() || in_type.IsCharacterType() || in_type.IsWideCharacterType();
    }

    // Counted in UTF-32 code units for wide characters.
    static int32_t CharOctetLength(const Support::SqlTypeMetadata& in_type, uint32_t in_size)
    {
        return static_cast<int32_t>(in_type.IsWideCharacterType() ? in_size * 4 : in_size);
    }

    static bool IsTimeOrTimestamp(int16_t in_sqlType)
    {
        return (10 == in_sqlType) || (11 == in_sqlType) || (92 == in_sqlType) || (93 == in_sqlType);
    }

    // 1 and 0 as they are, anything else undetermined (2).
    static int16_t Nullable(int32_t in_nullable)
    {
        return ((0 == in_nullable) || (1 == in_nullable)) ? static_cast<int16_t>(in_nullable) : 2;
    }

    static const wchar_t* IsNullableText(int32_t in_nullable)
    {
        return (1 == in_nullable) ? L"YES" : ((0 == in_nullable) ? L"NO" : L"");
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
