#include "SQLEngine/Executor/ETree/Value/ETSubstring3Fn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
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
    text.Read(*value, std::is_same<StringT, std::string>::value,
              ETTextFnArgument::EncodingOf(*value) == ETTextFnArgument::ResultEncoding(io_request));
    // A start of 0 or below counts as 1 and does not shorten the result; a negative length
    // gives an empty string.
    const int64_t units = text.GetUnits();
    const int64_t start =
        std::min<int64_t>(std::max<int64_t>(static_cast<int64_t>(*m_argValue2) - 1, 0), units);
    const int64_t count = std::min<int64_t>(std::max<int64_t>(*m_argValue3, 0), units - start);
    return text.WriteUnits(io_request, static_cast<uint32_t>(start), static_cast<uint32_t>(count));
}

template class ETSubstring3Fn<std::string>;
template class ETSubstring3Fn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
