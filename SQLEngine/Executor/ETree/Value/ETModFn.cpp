/*
 * Computes the remainder of two arguments of the same type. RetrieveData fetches both, handles
 * NULL, validates the divisor and then takes one of three paths fixed at compile time: exact
 * numerics divide directly, floating-point operands go through exact numerics, and integers use
 * the built-in operator.
 */
#include "SQLEngine/Executor/ETree/Value/ETModFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETModFn<T>::ETModFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<T, T>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETModFn<T>::~ETModFn() {}

template <class T> varav_wstring ETModFn<T>::GetLogString() const
{
    return varav_wstring(L"ETModFn");
}

template <class T> bool ETModFn<T>::RetrieveData(ETDataRequest& io_request)
{
    // Both arguments are fetched before either is tested; a NULL spares the divisor's test.
    const bool isNull1 = this->RetrieveArgument1();
    // The base class depends on T, so its members are found only through this->.
    const bool isNull2 = this->RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return this->SetResultNull(io_request);
    }
    const T& dividend = *this->m_argValue1;
    const T& divisor = *this->m_argValue2;
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    // The branches must be if constexpr: the integer branch's built-in % would not compile for
    // float or double.
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        // Runs before the division, so a divisor refused by an exception never reaches it.
        AEScalarFnMetadataFactory::ValidateModArgs(divisor);
        *result = dividend % divisor;
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        // The remainder of the operands' decimal forms, the divisor converted first (a NaN or
        // infinite operand cannot be: ZOVNumericValueError).
        AEScalarFnMetadataFactory::ValidateModArgs(static_cast<double>(divisor));
        // For 7.5 and 2 the exact remainder is 1.5, which is then converted back to the instance's
        // own floating type.
        const ZOVExactNumericType exactDivisor(divisor);
        const ZOVExactNumericType exactDividend(dividend);
        const ZOVExactNumericType remainder = exactDividend % exactDivisor;
        if constexpr (std::is_same<T, float>::value)
        {
            *result = remainder.GetSingle();
        }
        else
        {
            *result = remainder.GetDouble();
        }
    }
    else
    {
        // A 64-bit divisor may be rounded by the conversion to double, but a nonzero integer never
        // becomes zero. The remainder takes the dividend's sign: -7 % 3 gives -1.
        AEScalarFnMetadataFactory::ValidateModArgs(static_cast<double>(divisor));
        // Unsigned types must skip this shortcut, because T(-1) is their largest value: for
        // unsigned char it is 255, and 7 % 255 is 7, not 0.
        if constexpr (std::is_signed<T>::value)
        {
            // x % -1 is 0; computed here, since the most negative value % -1 overflows.
            if (T(-1) == divisor)
            {
                *result = T(0);
                return false;
            }
        }
        *result = static_cast<T>(dividend % divisor);
    }
    return false;
}

// The template bodies live in this source, so a further operand type needs its own line here to
// link.
template class ETModFn<ZOVExactNumericType>;
template class ETModFn<signed char>;
template class ETModFn<unsigned char>;
template class ETModFn<short>;
template class ETModFn<unsigned short>;
template class ETModFn<int>;
template class ETModFn<unsigned int>;
template class ETModFn<long long>;
template class ETModFn<unsigned long long>;
template class ETModFn<float>;
template class ETModFn<double>;

} // namespace SQLEngine
} // namespace Varav
