/*
 * Returns a given number of characters of a string from a 1-based start. It works through
 * ETTextFnArgument, which counts in characters and clamps both start and length to the text; a
 * NULL in any argument makes the result NULL.
 */
#include "SQLEngine/Executor/ETree/Value/ETSubstring3Fn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class StringT>
ETSubstring3Fn<StringT>::ETSubstring3Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                        AutoPtr<ETValueList> in_arguments)
    : ETTernaryFnT<unsigned char, int, int>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETSubstring3Fn<StringT>::~ETSubstring3Fn() {}

template <class StringT> varav_wstring ETSubstring3Fn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETSubstring3Fn");
}

template <class StringT> bool ETSubstring3Fn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    const bool isNull3 = RetrieveArgument3();
    if (isNull1 || isNull2 || isNull3)
    {
        return SetResultNull(io_request);
    }
    SqlData* value = m_argRequest1.GetSqlData();
    ETTextFnArgument text;
    // For 'hello', start -2 and length 3, the window start is -3 and is clamped to 0, giving
    // 'hel'. With start 4 and length 10 it begins at 3 and the count is cut to 2: 'lo'.
    text.ReadFor(*value, std::is_same<StringT, std::string>::value, io_request);
    // A start of 0 or below counts as 1 and does not shorten the result; a negative length
    // gives an empty string.
    return text.WriteClampedCharacters(io_request, static_cast<int64_t>(*m_argValue2) - 1, *m_argValue3);
}

template class ETSubstring3Fn<std::string>;
template class ETSubstring3Fn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
