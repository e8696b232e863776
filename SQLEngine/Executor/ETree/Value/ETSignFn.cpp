/*
 * Computes the sign of a numeric argument as 1, 0 or -1 in the argument's own type T. RetrieveData
 * fetches the argument through the unary base class, passes NULL on, and picks the comparison at
 * compile time by T, except for signedness, which it reads from the argument's metadata at run
 * time.
 */
#include "SQLEngine/Executor/ETree/Value/ETSignFn.h"

#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class T>
ETSignFn<T>::ETSignFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<T>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETSignFn<T>::~ETSignFn() {}

template <class T> varav_wstring ETSignFn<T>::GetLogString() const
{
    return varav_wstring(L"ETSignFn");
}

template <class T> bool ETSignFn<T>::RetrieveData(ETDataRequest& io_request)
{
    // True means the argument is NULL; m_argValue1 is read only after this test.
    if (this->RetrieveArgument1())
    {
        return this->SetResultNull(io_request);
    }
    const T& value = *this->m_argValue1;
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    if constexpr (std::is_same<T, ZOVExactNumericType>::value)
    {
        *result = (value > 0) ? 1 : ((value == 0) ? 0 : -1);
    }
    else if constexpr (std::is_floating_point<T>::value)
    {
        // -0.0 equals 0 and gives +0.0; NaN is neither above nor equal to 0 and gives -1.0.
        *result = (value > 0) ? T(1) : ((value == 0) ? T(0) : T(-1));
    }
    else if (this->m_argRequest1.GetSqlData()->GetMetadata()->IsUnsigned())
    {
        // An unsigned value in the signed instance: a set top bit is still a positive value.
        *result = (0 != value) ? T(1) : T(0);
    }
    else
    {
        *result = (value > 0) ? T(1) : ((0 == value) ? T(0) : T(-1));
    }
    return false;
}

// The member templates are defined in this source file, so a type needs an instantiation here
// before other sources can link against it.
template class ETSignFn<ZOVExactNumericType>;
template class ETSignFn<signed char>;
template class ETSignFn<short>;
template class ETSignFn<int>;
template class ETSignFn<long long>;
template class ETSignFn<float>;
template class ETSignFn<double>;

} // namespace SQLEngine
} // namespace Varav
