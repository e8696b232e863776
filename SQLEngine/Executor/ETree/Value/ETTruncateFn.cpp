#include "SQLEngine/Executor/ETree/Value/ETTruncateFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETTruncateFnImpl
{

// Beyond these digit counts 10^d or 10^-d is no finite, normal double.
const int32_t MAX_FLOATING_DIGITS = 308;

// Below this digit count every exact value truncates to 0.
const int32_t MIN_EXACT_DIGITS = -100;

// 10^-d * trunc(10^d * x) in double arithmetic. x with no digit at the d-th place within its own
// precision (d above 308, or 10^d * x overflowing) comes back unchanged; with d below -308 every
// finite value truncates to 0 of its sign. A finite x never gives NaN; an overflowing result is
// refused.
template <class F> F TruncateFloating(F in_value, int32_t in_digits)
{
    const double value = in_value;
    if (!std::isfinite(value) || (in_digits > MAX_FLOATING_DIGITS))
    {
        return in_value;
    }
    if (in_digits < -MAX_FLOATING_DIGITS)
    {
        return std::copysign(F(0), in_value);
    }
    const double scaled = std::pow(10.0, in_digits) * value;
    if (!std::isfinite(scaled))
    {
        return in_value;
    }
    const double cut = (scaled < 0) ? std::ceil(scaled) : std::floor(scaled);
    const F result = static_cast<F>(std::pow(10.0, -in_digits) * cut);
    if (!std::isfinite(result))
    {
        ETNumericFnUtils::ThrowRangeError(L"TRUNCATE");
    }
    return result;
}

} // namespace ETTruncateFnImpl

template <class T>
ETTruncateFn<T>::ETTruncateFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                              AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<T, int>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETTruncateFn<T>::~ETTruncateFn() {}

template <class T> varav_wstring ETTruncateFn<T>::GetLogString() const
{
    return varav_wstring(L"ETTruncateFn");
}

template <class T> bool ETTruncateFn<T>::RetrieveData(ETDataRequest& io_request)
{
    const bool isNull1 = this->RetrieveArgument1();
    const bool isNull2 = this->RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return this->SetResultNull(io_request);
    }
    const int32_t digits = *this->m_argValue2;
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        // Cut in place in the argument's slot. More places than the result type's scale keep
        // the value as it is, with its own scale.
        ZOVExactNumericType& value = *this->m_argValue1;
        if (digits <= io_request.GetSqlData()->GetMetadata()->GetScale())
        {
            const int16_t places = static_cast<int16_t>(std::max(digits, ETTruncateFnImpl::MIN_EXACT_DIGITS));
            if (0 != value.m_exponent)
            {
                value.Truncate(places);
            }
            else if (places < 0)
            {
                // Truncate leaves a value of scale 0 alone; zero its last digits here, so that
                // 1234 gives 1200 whatever the scale it is held in.
                value.SetScale(places);
            }
        }
        *result = value;
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        *result = ETTruncateFnImpl::TruncateFloating(*this->m_argValue1, digits);
    }
    else
    {
        *result = ETNumericFnUtils::ScaleInteger(*this->m_argValue1, digits, false, L"TRUNCATE");
    }
    return false;
}

template class ETTruncateFn<ZOVExactNumericType>;
template class ETTruncateFn<signed char>;
template class ETTruncateFn<unsigned char>;
template class ETTruncateFn<short>;
template class ETTruncateFn<unsigned short>;
template class ETTruncateFn<int>;
template class ETTruncateFn<unsigned int>;
template class ETTruncateFn<long long>;
template class ETTruncateFn<unsigned long long>;
template class ETTruncateFn<float>;
template class ETTruncateFn<double>;

} // namespace SQLEngine
} // namespace Varav
