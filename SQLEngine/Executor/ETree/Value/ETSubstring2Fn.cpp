/*
 * Returns the part of a string from a 1-based start to its end. RetrieveData fetches both
 * arguments, has ETTextFnArgument read the text, and asks it for a clamped window counted in
 * characters, not bytes.
 */
#include "SQLEngine/Executor/ETree/Value/ETSubstring2Fn.h"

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
ETSubstring2Fn<StringT>::ETSubstring2Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                        AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, int>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETSubstring2Fn<StringT>::~ETSubstring2Fn() {}

template <class StringT> varav_wstring ETSubstring2Fn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETSubstring2Fn");
}

template <class StringT> bool ETSubstring2Fn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return SetResultNull(io_request);
    }
    SqlData* value = m_argRequest1.GetSqlData();
    ETTextFnArgument text;
    // The start is widened to 64 bits before 1 is taken off, so the smallest int does not
    // overflow. For 'hello' and start 3 the window begins at 2, and the count of 5 is clamped to
    // the 3 characters left: 'llo'.
    text.ReadFor(*value, std::is_same<StringT, std::string>::value, io_request);
    // A start of 0 or below counts as 1; one past the end gives an empty string.
    return text.WriteClampedCharacters(io_request, static_cast<int64_t>(*m_argValue2) - 1,
                                       text.GetCharacters());
}

template class ETSubstring2Fn<std::string>;
template class ETSubstring2Fn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
