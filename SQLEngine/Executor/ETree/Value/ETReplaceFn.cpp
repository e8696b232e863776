/*
 * Evaluates a three-argument text replacement per row: non-overlapping matches of the second
 * argument in the first give way to the third, and a NULL argument makes the result NULL. Narrow
 * text is treated as raw bytes: one walk over the matches sizes the result, a second writes just
 * the stretch the request asks for, so a long result can be fetched in chunks. Wide text is sized
 * the same way, then built whole and handed to the request. Where there is something to search
 * for, the size limits are checked before output is produced.
 */
#include "SQLEngine/Executor/ETree/Value/ETReplaceFn.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETReplaceFnImpl
{

// A limit in bytes, 2147483647. The wide path compares 2 * units with it, so at most 1073741823
// wide units pass.
const uint64_t LARGEST_RESULT = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

// An empty value may have no buffer; it still is a value, not NULL.
std::string_view Bytes(SqlData* in_data)
{
    // The view borrows the argument's buffer instead of copying it, so it must not outlive the
    // value held in that argument slot.
    const char* bytes = static_cast<const char*>(in_data->GetBuffer());
    return std::string_view((nullptr == bytes) ? "" : bytes, in_data->GetLength());
}

[[noreturn]] void ThrowTooLong()
{
    throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
}

// Copies the part of the piece that lies at result positions [in_position, in_position + size)
// into the window [in_windowStart, in_windowEnd) starting at out_window.
void CopyIntoWindow(const char* in_piece, uint64_t in_size, uint64_t in_position, uint64_t in_windowStart,
                    uint64_t in_windowEnd, char* out_window)
{
    // Clips the piece to the window. With the window [2, 5), a 3-byte piece at position 1 covers
    // [1, 4), so its bytes 1 and 2 go to window offsets 0 and 1. A piece wholly outside, or an
    // empty one, gives begin >= end and copies nothing.
    const uint64_t begin = std::max(in_position, in_windowStart);
    const uint64_t end = std::min(in_position + in_size, in_windowEnd);
    if (begin < end)
    {
        std::memcpy(out_window + (begin - in_windowStart), in_piece + (begin - in_position),
                    static_cast<size_t>(end - begin));
    }
}

// The narrow result's window, computed by walking the matches: nothing but the window is
// written or allocated.
bool ReplaceBytes(std::string_view in_text, std::string_view in_search, std::string_view in_replacement,
                  uint64_t in_largest, ETDataRequest& io_request)
{
    uint64_t matches = 0;
    // The search resumes after the whole match, so matches never overlap. in_search must not be
    // empty: an empty one would be found at the same place forever, which is why RetrieveData
    // handles that case itself.
    for (size_t at = in_text.find(in_search); std::string_view::npos != at;
         at = in_text.find(in_search, at + in_search.size()))
    {
        ++matches;
    }
    // "banana" with "an" replaced by "xyz" has 2 matches: 6 - 2 * 2 + 2 * 3 = 8 bytes, "bxyzxyza".
    // The subtraction cannot go below zero because the matches are disjoint parts of the text.
    const uint64_t total = static_cast<uint64_t>(in_text.size()) - matches * in_search.size() +
                           matches * static_cast<uint64_t>(in_replacement.size());
    if (total > std::min(LARGEST_RESULT, in_largest))
    {
        ThrowTooLong();
    }

    SqlData* result = io_request.GetSqlData();
    const uint64_t offset = static_cast<uint64_t>(std::max<int32_t>(io_request.GetOffset(), 0));
    // Covers an empty result as well as a request that starts at or past the end; either way
    // nothing is left to fetch.
    if (offset >= total)
    {
        result->SetLength(0);
        return false;
    }
    uint64_t count = total - offset;
    bool isMore = false;
    // A maximum size of -1 means no limit. In the "bxyzxyza" example, offset 2 leaves 6 bytes; a
    // maximum of 3 cuts that to "yzx" and reports that more follows.
    if ((-1 != io_request.GetMaxSize()) && (count > static_cast<uint64_t>(io_request.GetMaxSize())))
    {
        count = static_cast<uint64_t>(io_request.GetMaxSize());
        isMore = true;
    }
    result->SetLength(static_cast<uint32_t>(count));
    // Fetched after SetLength, so the pointer belongs to the value at its final length.
    char* window = static_cast<char*>(result->GetBuffer());
    const uint64_t windowEnd = offset + count;

    uint64_t position = 0;
    size_t from = 0;
    // Repeats the sizing walk, tracking the position in the result (position) apart from the place
    // in the text (from). It stops as soon as the window is full.
    for (size_t at = in_text.find(in_search); (std::string_view::npos != at) && (position < windowEnd);
         at = in_text.find(in_search, at + in_search.size()))
    {
        CopyIntoWindow(in_text.data() + from, at - from, position, offset, windowEnd, window);
        position += at - from;
        CopyIntoWindow(in_replacement.data(), in_replacement.size(), position, offset, windowEnd, window);
        position += in_replacement.size();
        from = at + in_search.size();
    }
    // Still short of the window's end means the matches ran out, so from is the start of the text
    // after the last match.
    if (position < windowEnd)
    {
        CopyIntoWindow(in_text.data() + from, in_text.size() - from, position, offset, windowEnd, window);
    }
    return isMore;
}

} // namespace ETReplaceFnImpl

template <class T>
ETReplaceFn<T>::ETReplaceFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments)
    : ETTernaryFnT<unsigned char, unsigned char, unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETReplaceFn<T>::~ETReplaceFn() {}

template <class T> varav_wstring ETReplaceFn<T>::GetLogString() const
{
    return varav_wstring(L"ETReplaceFn");
}

template <class T> bool ETReplaceFn<T>::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    const bool isNull3 = RetrieveArgument3();
    if (isNull1 || isNull2 || isNull3)
    {
        return SetResultNull(io_request);
    }

    // T only picks the branch; both instantiations share the same byte-typed base class.
    if (std::is_same<T, std::string>::value)
    {
        const std::string_view text = ETReplaceFnImpl::Bytes(m_argRequest1.GetSqlData());
        const std::string_view search = ETReplaceFnImpl::Bytes(m_argRequest2.GetSqlData());
        if (search.empty())
        {
            return io_request.SatisfyWith(text.data(), static_cast<uint32_t>(text.size()));
        }
        return ETReplaceFnImpl::ReplaceBytes(text, search, ETReplaceFnImpl::Bytes(m_argRequest3.GetSqlData()),
                                             this->GetMaxValueSize(), io_request);
    }

    varav_wstring text = varav_wstring(*m_argRequest1.GetSqlData());
    const varav_wstring search = varav_wstring(*m_argRequest2.GetSqlData());
    if (0 < search.GetLength())
    {
        const varav_wstring replacement = varav_wstring(*m_argRequest3.GetSqlData());
        // The result's size is known before it is built: a result beyond what a value can hold
        // is refused without building it.
        uint64_t matches = 0;
        // Must count the matches that Replace will substitute, or the size checked below would not
        // be that of the result.
        for (int at = text.Find(search, 0); 0 <= at; at = text.Find(search, at + search.GetLength()))
        {
            ++matches;
        }
        const uint64_t units = static_cast<uint64_t>(text.GetLength()) - matches * search.GetLength() +
                               matches * static_cast<uint64_t>(replacement.GetLength());
        if (2 * units > ETReplaceFnImpl::LARGEST_RESULT)
        {
            ETReplaceFnImpl::ThrowTooLong();
        }
        // The fixed ceiling was tested above; this applies the limit set on this node, which may
        // be lower.
        this->CheckValueSize(2 * units);
        if (0 < matches)
        {
            text.Replace(search, replacement);
        }
    }
    return io_request.SatisfyWith(text);
}

template class ETReplaceFn<std::string>;
template class ETReplaceFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
