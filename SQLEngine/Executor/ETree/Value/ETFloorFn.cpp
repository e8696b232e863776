#include "SQLEngine/Executor/ETree/Value/ETFloorFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

#include <cmath>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETFloorFn<T>::ETFloorFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<T>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETFloorFn<T>::~ETFloorFn() {}

template <class T> varav_wstring ETFloorFn<T>::GetLogString() const
{
    return varav_wstring(L"ETFloorFn");
}

template <class T> bool ETFloorFn<T>::RetrieveData(ETDataRequest& io_request)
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
        ZOVExactNumericType candidate =
            (value.HasFraction() && (value < 0)) ? (value - ZOVExactNumericType(1)) : value;
        candidate.Truncate(0);
        // One integer digit more than the type holds (99.5 in NUMERIC(3,1)) is refused.
        ETNumericFnUtils::CheckExactFits(candidate, io_request.GetSqlData()->GetMetadata(), L"FLOOR");
        *result = candidate;
    }
    else if constexpr (std::is_same<T, float>::value)
    {
        *result = std::floor(value);
    }
    else if constexpr (std::is_same<T, double>::value)
    {
        *result = std::floor(value);
    }
    else
    {
        *result = value;
    }
    return false;
}

template class ETFloorFn<ZOVExactNumericType>;
template class ETFloorFn<signed char>;
template class ETFloorFn<unsigned char>;
template class ETFloorFn<short>;
template class ETFloorFn<unsigned short>;
template class ETFloorFn<int>;
template class ETFloorFn<unsigned int>;
template class ETFloorFn<long long>;
template class ETFloorFn<unsigned long long>;
template class ETFloorFn<float>;
template class ETFloorFn<double>;

} // namespace SQLEngine
} // namespace Varav
