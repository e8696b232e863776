/*
 * Keeps a copy of a value's bytes and hands it out in pieces. Keep must come before Serve, which
 * then answers any number of requests from the copy without changing it. ServeBytes does the
 * cutting and also works on bytes held elsewhere. IsPieceWise and HasPieces tell from the types
 * alone where pieces make sense.
 */
#include "SQLEngine/Executor/ETree/Value/ETValueWindow.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETValueWindow::ETValueWindow() : m_isNull(true), m_isKept(false) {}

bool ETValueWindow::IsPieceWise(const SqlTypeMetadata& in_source, const SqlTypeMetadata& in_target)
{
    // Text passes through byte for byte only when character width and encoding both match;
    // otherwise an offset into the source would not be the same offset into the target.
    if (in_source.IsAnyCharacterType() && in_target.IsAnyCharacterType())
    {
        return (in_source.IsWideCharacterType() == in_target.IsWideCharacterType()) &&
               (in_source.GetEncoding() == in_target.GetEncoding());
    }
    return in_source.IsBinaryType() && in_target.IsBinaryType();
}

bool ETValueWindow::HasPieces(const SqlTypeMetadata& in_type)
{
    return in_type.IsAnyCharacterType() || in_type.IsBinaryType();
}

// Copies the piece that starts at the request's offset and returns true when the maximum size cut
// it short. A negative offset counts as 0, a negative maximum as no limit, and an offset at or
// past the end gives an empty piece that is not null.
bool ETValueWindow::ServeBytes(const uint8_t* in_bytes, uint32_t in_length, ETDataRequest& io_request)
{
    SqlData* target = io_request.GetSqlData();
    target->SetNull(false);
    const uint64_t offset = (0 < io_request.GetOffset()) ? static_cast<uint64_t>(io_request.GetOffset()) : 0;
    if (offset >= in_length)
    {
        target->SetLength(0);
        return false;
    }
    uint64_t count = in_length - offset;
    bool hasMore = false;
    const int32_t maxSize = io_request.GetMaxSize();
    if ((0 <= maxSize) && (count > static_cast<uint64_t>(maxSize)))
    {
        // The piece ends on a whole code unit; a maximum below one unit is given as asked, so
        // that the reader still moves on.
        const SqlTypeMetadata* type = target->GetMetadata();
        const uint64_t unit =
            ((nullptr != type) && type->IsAnyCharacterType())
                ? static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(type->GetEncoding()))
                : 1U;
        // With units of 2 bytes, offset 0 and a maximum of 5, this gives 5 - (5 % 2) = 4 bytes.
        count = static_cast<uint64_t>(maxSize) - ((static_cast<uint64_t>(maxSize) + offset) % unit);
        if (0 == count)
        {
            count = static_cast<uint64_t>(maxSize);
        }
        hasMore = true;
    }
    target->SetLength(static_cast<uint32_t>(count));
    if (0 != count)
    {
        std::memcpy(target->GetBuffer(), in_bytes + offset, static_cast<size_t>(count));
    }
    return hasMore;
}

void ETValueWindow::Keep(SqlData& in_value)
{
    m_isKept = true;
    m_isNull = in_value.IsNull();
    if (m_isNull)
    {
        m_bytes.clear();
        return;
    }
    const uint32_t length = in_value.GetLength();
    const uint8_t* bytes = static_cast<const uint8_t*>(in_value.GetBuffer());
    m_bytes.assign(bytes, bytes + length);
}

bool ETValueWindow::Serve(ETDataRequest& io_request) const
{
    if (m_isNull)
    {
        io_request.GetSqlData()->SetNull(true);
        return false;
    }
    return ServeBytes(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), io_request);
}

} // namespace SQLEngine
} // namespace Varav
