/*
 * Finds the first argument inside the second, searching from the first character. RetrieveData
 * fetches both arguments, answers NULL if either is NULL, and leaves the search to the static
 * ETLocate3Fn::Locate with start 1. The two functions therefore share their rules: positions count
 * from 1, and 0 means not found.
 */
#include "SQLEngine/Executor/ETree/Value/ETLocate2Fn.h"

#include "SQLEngine/Executor/ETree/Value/ETLocate3Fn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETLocate2Fn<T>::ETLocate2Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETLocate2Fn<T>::~ETLocate2Fn() {}

template <class T> varav_wstring ETLocate2Fn<T>::GetLogString() const
{
    return varav_wstring(L"ETLocate2Fn");
}

template <class T> bool ETLocate2Fn<T>::RetrieveData(ETDataRequest& io_request)
{
    // The second argument is fetched even if the first is NULL, as both calls precede the test.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return SetResultNull(io_request);
    }
    // A search from the first position.
    *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) =
        ETLocate3Fn<T>::Locate(m_argRequest1.GetSqlData(), m_argRequest2.GetSqlData(), 1);
    return false;
}

template class ETLocate2Fn<std::string>;
template class ETLocate2Fn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
