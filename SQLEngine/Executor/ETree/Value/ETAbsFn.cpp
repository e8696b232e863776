/*
 * Computes the absolute value for the numeric types instantiated at the end, choosing the sign
 * handling at compile time from the type. RetrieveData fetches the argument, passes a null
 * through, and otherwise writes straight into the request's buffer. That buffer must therefore
 * hold the same type T as the argument.
 */
#include "SQLEngine/Executor/ETree/Value/ETAbsFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

#include <limits>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETAbsFn<T>::ETAbsFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<T>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETAbsFn<T>::~ETAbsFn() {}

template <class T> varav_wstring ETAbsFn<T>::GetLogString() const
{
    return varav_wstring(L"ETAbsFn");
}

template <class T> bool ETAbsFn<T>::RetrieveData(ETDataRequest& io_request)
{
    if (this->RetrieveArgument1())
    {
        return this->SetResultNull(io_request);
    }
    const T& value = *this->m_argValue1;
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        // The product keeps the value's scale: ABS(-12.50) is 12.50.
        *result = (value < 0) ? (value * ZOVExactNumericType(-1)) : value;
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        // -0.0 and NaN are not below 0 and come back unchanged.
        *result = (value < 0) ? -value : value;
    }
    else if constexpr (std::is_signed<T>::value)
    {
        // The smallest signed value has no positive counterpart: signed char holds -128 to 127, so
        // 128 would not fit, and negating the smallest int overflows.
        if (std::numeric_limits<T>::min() == value)
        {
            ETNumericFnUtils::ThrowRangeError(L"ABS");
        }
        *result = (value < 0) ? static_cast<T>(-value) : value;
    }
    else
    {
        *result = value;
    }
    return false;
}

// The template's bodies are in this source, so a value type needed elsewhere but missing from this
// list fails at link time.
template class ETAbsFn<ZOVExactNumericType>;
template class ETAbsFn<signed char>;
template class ETAbsFn<unsigned char>;
template class ETAbsFn<short>;
template class ETAbsFn<unsigned short>;
template class ETAbsFn<int>;
template class ETAbsFn<unsigned int>;
template class ETAbsFn<long long>;
template class ETAbsFn<unsigned long long>;
template class ETAbsFn<float>;
template class ETAbsFn<double>;

} // namespace SQLEngine
} // namespace Varav
