/*
 * Rounds a number to a given count of decimal digits and returns it in the argument's own type, or
 * NULL if either argument is NULL. The type is settled at compile time: exact numerics are rounded
 * here and checked against the result's precision, while floating-point and integer values go to
 * the shared scaling helpers.
 */
#include "SQLEngine/Executor/ETree/Value/ETRoundFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

#include <algorithm>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETRoundFn<T>::ETRoundFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<T, int>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETRoundFn<T>::~ETRoundFn() {}

template <class T> varav_wstring ETRoundFn<T>::GetLogString() const
{
    return varav_wstring(L"ETRoundFn");
}

template <class T> bool ETRoundFn<T>::RetrieveData(ETDataRequest& io_request)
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
        // Rounded in place in the argument's slot; half away from zero (-2.5 gives -3). A digit
        // count at or above the value's scale leaves it unchanged.
        ZOVExactNumericType& value = *this->m_argValue1;
        // The scale is the negated exponent: 99.95 has exponent -2, so 1 digit is below 2 and
        // rounds, while 2 digits or more skip both the rounding and the fit check.
        if (digits < -static_cast<int32_t>(value.m_exponent))
        {
            // The digit count is raised to the lower bound before it is narrowed to 16 bits;
            // otherwise a count such as -70000 would wrap to -4464.
            value.Round(static_cast<int16_t>(std::max(digits, ETNumericFnUtils::MIN_EXACT_DIGITS)));
            // 99.95 to one place in NUMERIC(4,2) gives 100.0, which the type cannot hold.
            ETNumericFnUtils::CheckExactFits(value, io_request.GetSqlData()->GetMetadata(), L"ROUND");
        }
        *result = value;
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        *result = ETNumericFnUtils::ScaleFloating(*this->m_argValue1, digits, true, L"ROUND");
    }
    else
    {
        *result = ETNumericFnUtils::ScaleInteger(*this->m_argValue1, digits, true, L"ROUND");
    }
    return false;
}

template class ETRoundFn<ZOVExactNumericType>;
template class ETRoundFn<signed char>;
template class ETRoundFn<unsigned char>;
template class ETRoundFn<short>;
template class ETRoundFn<unsigned short>;
template class ETRoundFn<int>;
template class ETRoundFn<unsigned int>;
template class ETRoundFn<long long>;
template class ETRoundFn<unsigned long long>;
template class ETRoundFn<float>;
template class ETRoundFn<double>;

} // namespace SQLEngine
} // namespace Varav
