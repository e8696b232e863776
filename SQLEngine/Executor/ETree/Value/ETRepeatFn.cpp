/*
 * Repeats a text a given number of times without ever building the whole result. RetrieveData
 * works out the bytes of one unit, in the result's encoding, and the total length;
 * WriteRepeatedWindow then copies just the part that the request's offset and maximum size ask for
 * and returns true while more follows. The arguments are fetched again for each piece.
 */
#include "SQLEngine/Executor/ETree/Value/ETRepeatFn.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRepeatFn::ETRepeatFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, int>(in_metadata, std::move(in_arguments))
{
}

ETRepeatFn::~ETRepeatFn() {}

varav_wstring ETRepeatFn::GetLogString() const
{
    return varav_wstring(L"ETRepeatFn");
}

// The unit length must not be 0, as it is used as a divisor; RetrieveData returns early on a total
// of 0 and so never passes one.
bool ETRepeatFn::WriteRepeatedWindow(const unsigned char* in_unit, uint32_t in_unitLength, uint64_t in_total,
                                     ETDataRequest& io_request)
{
    if (in_total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
    }
    SqlData* result = io_request.GetSqlData();
    const uint64_t offset = static_cast<uint64_t>(std::max<int32_t>(io_request.GetOffset(), 0));
    // An offset at or past the end gives an empty last piece rather than an error.
    if (offset >= in_total)
    {
        result->SetLength(0);
        return false;
    }
    uint64_t count = in_total - offset;
    bool isMore = false;
    const int32_t maxSize = io_request.GetMaxSize();
    // A maximum of -1 means no limit.
    if ((-1 != maxSize) && (count > static_cast<uint64_t>(maxSize)))
    {
        // The window ends on a whole code unit; a maximum below one unit is given as asked, so
        // that the caller still moves on.
        const uint64_t codeUnit =
            static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(result->GetMetadata()->GetEncoding()));
        // With 2-byte code units, offset 0 and a maximum of 7, one byte is cut off and 6 are
        // written. A maximum of 1 would give 0, so the single byte is written after all.
        count = static_cast<uint64_t>(maxSize) - (static_cast<uint64_t>(maxSize) + offset) % codeUnit;
        if (0 == count)
        {
            count = static_cast<uint64_t>(maxSize);
        }
        isMore = true;
    }
    result->SetLength(static_cast<uint32_t>(count));
    unsigned char* target = static_cast<unsigned char*>(result->GetBuffer());
    // The window may start inside a unit: with 3 bytes per unit and offset 7 the copy begins at
    // byte 1. Later rounds start at byte 0.
    uint32_t from = static_cast<uint32_t>(offset % in_unitLength);
    while (0 < count)
    {
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(in_unitLength - from, count));
        std::memcpy(target, in_unit + from, piece);
        target += piece;
        count -= piece;
        from = 0;
    }
    return isMore;
}

bool ETRepeatFn::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    // A negative count gives NULL, while a count of 0 gives an empty text further down.
    if (isNull1 || isNull2 || (*m_argValue2 < 0))
    {
        return SetResultNull(io_request);
    }
    SqlData* argument = m_argRequest1.GetSqlData();
    const unsigned char* unit = static_cast<const unsigned char*>(argument->GetBuffer());
    uint32_t unitLength = argument->GetLength();

    // The result's bytes are the argument's own; a result in another encoding gets the argument
    // encoded once into it.
    std::string converted;
    const EncodingType encoding = argument->GetMetadata()->GetEncoding();
    const EncodingType resultEncoding = io_request.GetSqlData()->GetMetadata()->GetEncoding();
    // When either encoding is unspecified, the argument's bytes are repeated as they are.
    if ((0 < unitLength) && (encoding != resultEncoding) && (ENC_UNSPECIFIED != encoding) &&
        (ENC_UNSPECIFIED != resultEncoding))
    {
        converted = varav_wstring(*argument).GetAsAnsiString(resultEncoding);
        // The unit now points into converted, which is declared outside this block so that it
        // lives until the window is written. The length is replaced too, since the total must
        // count encoded bytes.
        unit = reinterpret_cast<const unsigned char*>(converted.data());
        unitLength = static_cast<uint32_t>(converted.size());
    }

    // 64 bits: a 32-bit length times a 31-bit count cannot wrap.
    const uint64_t total = static_cast<uint64_t>(unitLength) * static_cast<uint64_t>(*m_argValue2);
    if (0 == total)
    {
        io_request.GetSqlData()->SetLength(0);
        return false;
    }
    // The full length is checked, not the piece, so a result that is too large is judged alike
    // whichever part is asked for.
    CheckValueSize(total);
    return WriteRepeatedWindow(unit, unitLength, total, io_request);
}

} // namespace SQLEngine
} // namespace Varav
