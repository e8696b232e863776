/*
 * Returns the last characters of a text value, as many as the second argument says, or NULL if
 * either argument is NULL. ETTextFnArgument reads the text and writes the selected part into the
 * request.
 */
#include "SQLEngine/Executor/ETree/Value/ETRightFn.h"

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
ETRightFn<StringT>::ETRightFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                              AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, int>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETRightFn<StringT>::~ETRightFn() {}

template <class StringT> varav_wstring ETRightFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETRightFn");
}

template <class StringT> bool ETRightFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return SetResultNull(io_request);
    }
    SqlData* value = m_argRequest1.GetSqlData();
    ETTextFnArgument text;
    text.ReadFor(*value, std::is_same<StringT, std::string>::value, io_request);
    const int64_t count = *m_argValue2;
    // With 5 characters and a count of 2 the part starts at 3; a count of 7 gives start -2, left
    // to the clamping. The arithmetic is 64-bit because subtracting a large negative count would
    // overflow an int.
    return text.WriteClampedCharacters(io_request, static_cast<int64_t>(text.GetCharacters()) - count, count);
}

template class ETRightFn<std::string>;
template class ETRightFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
