/*
 * Evaluates FLOOR on one numeric argument: the base class fetches the argument, and the shared
 * numeric helper computes the whole number that goes straight into the request's result buffer.
 * Argument and result use the same type T, so the template is instantiated at the end for a fixed
 * list of numeric types.
 */
#include "SQLEngine/Executor/ETree/Value/ETFloorFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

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
    // A true return means the argument is NULL; m_argValue1 is then left unread.
    if (this->RetrieveArgument1())
    {
        return this->SetResultNull(io_request);
    }
    // The buffer is written as a T, so the request's metadata must describe a type that is stored
    // as T.
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    *result = ETNumericFnUtils::ToInteger(*this->m_argValue1, false, io_request.GetSqlData()->GetMetadata(),
                                          L"FLOOR");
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
