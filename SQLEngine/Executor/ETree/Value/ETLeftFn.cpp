/*
 * Returns the leading characters of a text, as many as the second argument says, with one instance
 * for narrow and one for wide strings. RetrieveData fetches both arguments, answers NULL if either
 * is NULL, and otherwise lets ETTextFnArgument read the text and write the selected characters
 * into the request.
 */
#include "SQLEngine/Executor/ETree/Value/ETLeftFn.h"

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
ETLeftFn<StringT>::ETLeftFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, int>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETLeftFn<StringT>::~ETLeftFn() {}

template <class StringT> varav_wstring ETLeftFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETLeftFn");
}

template <class StringT> bool ETLeftFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    // Both fetches run before either result is tested, so the count is evaluated even when the
    // text is NULL.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return SetResultNull(io_request);
    }
    SqlData* value = m_argRequest1.GetSqlData();
    ETTextFnArgument text;
    text.ReadFor(*value, std::is_same<StringT, std::string>::value, io_request);
    // The range starts at character 0, and the count is handed on unchecked, so limiting a
    // negative or oversized one is left to this call.
    return text.WriteClampedCharacters(io_request, 0, *m_argValue2);
}

template class ETLeftFn<std::string>;
template class ETLeftFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
