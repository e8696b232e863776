#include "SQLEngine/Executor/ETree/Value/ETCeilingFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

#include <cmath>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETCeilingFn<T>::ETCeilingFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<T>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETCeilingFn<T>::~ETCeilingFn() {}

template <class T> varav_wstring ETCeilingFn<T>::GetLogString() const
{
    return varav_wstring(L"ETCeilingFn");
}

template <class T> bool ETCeilingFn<T>::RetrieveData(ETDataRequest& io_request)
{
    if (this->RetrieveArgument1())
    {
        return this->SetResultNull(io_request);
    }
    const T& value = *this->m_argValue1;
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        if (0 == value.m_exponent)
        {
            *result = value;
            return false;
        }
        ZOVExactNumericType candidate = (value.HasFraction() && !(value < 0)) ? (value + 1) : value;
        candidate.Truncate(0);
        // One integer digit more than the type holds (99.5 in NUMERIC(3,1)) is refused.
        ETNumericFnUtils::CheckExactFits(candidate, io_request.GetSqlData()->GetMetadata(), L"CEILING");
        *result = candidate;
    }
    else if constexpr (std::is_same<T, float>::value)
    {
        *result = std::ceil(value);
    }
    else if constexpr (std::is_same<T, double>::value)
    {
        *result = std::ceil(value);
    }
    else
    {
        *result = value;
    }
    return false;
}

template class ETCeilingFn<ZOVExactNumericType>;
template class ETCeilingFn<signed char>;
template class ETCeilingFn<unsigned char>;
template class ETCeilingFn<short>;
template class ETCeilingFn<unsigned short>;
template class ETCeilingFn<int>;
template class ETCeilingFn<unsigned int>;
template class ETCeilingFn<long long>;
template class ETCeilingFn<unsigned long long>;
template class ETCeilingFn<float>;
template class ETCeilingFn<double>;

} // namespace SQLEngine
} // namespace Varav
