/*
 * Finds a pattern in a text from a given start position and returns a position counted from 1, or
 * 0 if there is no match. RetrieveData handles the arguments and NULLs, while Locate does the
 * search and is also used by ETLocate2Fn. Locate compares raw bytes where a byte is a character,
 * and otherwise decodes both strings and counts in code points.
 */
#include "SQLEngine/Executor/ETree/Value/ETLocate3Fn.h"

#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <unicode/unistr.h>

#include <string_view>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETLocate3Fn<T>::ETLocate3Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments)
    : ETTernaryFnT<unsigned char, unsigned char, int>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETLocate3Fn<T>::~ETLocate3Fn() {}

template <class T> varav_wstring ETLocate3Fn<T>::GetLogString() const
{
    return varav_wstring(L"ETLocate3Fn");
}

// Both bounds can be returned: with bounds 1 and 6, a value of 0 gives 1 and 9 gives 6.
template <class T> int64_t ETLocate3Fn<T>::Clamp(int64_t in_value, int64_t in_low, int64_t in_high)
{
    if (in_value < in_low)
    {
        return in_low;
    }
    if (in_value >= in_high)
    {
        return in_high;
    }
    return in_value;
}

template <class T> int32_t ETLocate3Fn<T>::Locate(SqlData* in_pattern, SqlData* in_text, int64_t in_start)
{
    const bool isNarrow = std::is_same<T, std::string>::value;
    // Both encodings must be single-byte, since only then does a byte offset equal a character
    // position.
    if (isNarrow && !ETStringFnUtils::IsMultiByteEncoding(in_text->GetMetadata()->GetEncoding()) &&
        !ETStringFnUtils::IsMultiByteEncoding(in_pattern->GetMetadata()->GetEncoding()))
    {
        // Bytes: an empty pattern matches at the start while it lies inside the string.
        const std::string_view text(static_cast<const char*>(in_text->GetBuffer()), in_text->GetLength());
        const std::string_view pattern(static_cast<const char*>(in_pattern->GetBuffer()),
                                       in_pattern->GetLength());
        const int64_t length = static_cast<int64_t>(text.size());
        // The upper bound is one past the end, so start - 1 is at most the length, a valid offset
        // for find. For hello and start 9 the start becomes 6, and a search from offset 5 finds
        // nothing.
        const int64_t start = Clamp(in_start, 1, length + 1);
        if (pattern.empty())
        {
            return (start <= length) ? static_cast<int32_t>(start) : 0;
        }
        // Offsets count from 0 and results from 1: lo in hello is found at offset 3 and reported
        // as 4.
        const size_t found = text.find(pattern, static_cast<size_t>(start - 1));
        return (std::string_view::npos == found) ? 0 : static_cast<int32_t>(found + 1);
    }

    // Characters: a multi-byte character or a surrogate pair is one position, and a pattern never
    // matches from the middle of a character. Positions are turned into code-unit indexes of the
    // decoded text, and back, only when it holds a surrogate pair.
    const varav_wstring text = varav_wstring(*in_text);
    const varav_wstring pattern = varav_wstring(*in_pattern);
    const int64_t units = text.GetLength();
    const int64_t length = text.GetLengthInCodePoints();
    const bool hasPairs = (length != units);
    int64_t start = 0;
    if (isNarrow)
    {
        // The narrow rule for an empty pattern stays, counted in characters.
        start = Clamp(in_start, 1, length + 1);
        if (0 == pattern.GetLength())
        {
            return (start <= length) ? static_cast<int32_t>(start) : 0;
        }
    }
    else
    {
        // Gives the same range as the narrow clamp, 1 to length + 1, reached through a start
        // counted from 0.
        start = Clamp(in_start - 1, 0, length) + 1;
        if (0 == pattern.GetLength())
        {
            // The wide instance never finds an empty pattern, whatever the start.
            return 0;
        }
    }
    // Example: a text of one surrogate pair followed by ab has 4 units and 3 characters. Searching
    // b from position 2 skips one character, so the index is 2; the match is at unit 3, two
    // characters precede it, and the result is 3.
    const int index =
        hasPairs ? text.MoveIndex32(0, static_cast<int>(start - 1)) : static_cast<int>(start - 1);
    const int found = text.Find(pattern, index);
    if (found < 0)
    {
        return 0;
    }
    return (hasPairs ? text.GetImpl()->countChar32(0, found) : found) + 1;
}

template <class T> bool ETLocate3Fn<T>::RetrieveData(ETDataRequest& io_request)
{
    // All three arguments are fetched before any test, so none is skipped because of a NULL in
    // another.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    const bool isNull3 = RetrieveArgument3();
    if (isNull1 || isNull2 || isNull3)
    {
        return SetResultNull(io_request);
    }
    *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) =
        Locate(m_argRequest1.GetSqlData(), m_argRequest2.GetSqlData(), static_cast<int64_t>(*m_argValue3));
    return false;
}

template class ETLocate3Fn<std::string>;
template class ETLocate3Fn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
