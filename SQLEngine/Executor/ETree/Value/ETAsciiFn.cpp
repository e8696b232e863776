/*
 * Computes the SQL ASCII function: the code of the first character of a text argument, written as
 * a 32-bit integer. The unary base reads the argument, a text reader decodes it, and the first
 * code point goes into the request's buffer. A null argument, one of length zero or one without
 * characters gives a null result.
 */
#include "SQLEngine/Executor/ETree/Value/ETAsciiFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class StringT>
ETAsciiFn<StringT>::ETAsciiFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                              AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETAsciiFn<StringT>::~ETAsciiFn() {}

template <class StringT> varav_wstring ETAsciiFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETAsciiFn");
}

template <class StringT> bool ETAsciiFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull = RetrieveArgument1();
    if (isNull || (0 == m_argRequest1.GetSqlData()->GetLength()))
    {
        return SetResultNull(io_request);
    }
    ETTextFnArgument text;
    text.Read(*m_argRequest1.GetSqlData(), std::is_same<StringT, std::string>::value, true);
    // Tested apart from the length above, so that GetFirstCodePoint is reached only with at least
    // one character.
    if (0 == text.GetCharacters())
    {
        return SetResultNull(io_request);
    }
    // A code beyond one byte gives the question mark.
    int32_t code = text.GetFirstCodePoint();
    // For example 233 stays 233, while the euro sign, 8364, becomes 63.
    if (code > 255)
    {
        code = '?';
    }
    SqlData* result = io_request.GetSqlData();
    result->SetNull(false);
    *static_cast<int32_t*>(result->GetBuffer()) = code;
    return false;
}

template class ETAsciiFn<std::string>;
template class ETAsciiFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
