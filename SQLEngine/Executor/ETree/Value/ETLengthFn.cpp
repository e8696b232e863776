/*
 * Computes the length of a text in characters with trailing blanks left out, as a 32-bit integer.
 * RetrieveData fetches the one argument, answers NULL for NULL, and otherwise has ETTextFnArgument
 * decode the text and count it. The narrow and wide instances differ in how the text is read and
 * in which trailing characters are dropped.
 */
#include "SQLEngine/Executor/ETree/Value/ETLengthFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class StringT>
ETLengthFn<StringT>::ETLengthFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETLengthFn<StringT>::~ETLengthFn() {}

template <class StringT> varav_wstring ETLengthFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETLengthFn");
}

template <class StringT> bool ETLengthFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    ETTextFnArgument text;
    text.Read(*m_argRequest1.GetSqlData(), std::is_same<StringT, std::string>::value, true);
    // The narrow instance drops trailing spaces only, the wide one trailing spaces and tabs.
    SqlData* result = io_request.GetSqlData();
    // The flag is cleared explicitly, so the result counts as a value whatever state the request's
    // data was in before.
    result->SetNull(false);
    *static_cast<int32_t*>(result->GetBuffer()) =
        static_cast<int32_t>(text.GetTrimmedCharacters(!std::is_same<StringT, std::string>::value));
    return false;
}

template class ETLengthFn<std::string>;
template class ETLengthFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
