/*
 * Computes the SQL CEILING function for a numeric type T, which is the type of both argument and
 * result. The unary base reads the argument, and ETNumericFnUtils::ToInteger turns it into the
 * result, given the result's metadata and the function name. A null argument gives a null result.
 */
#include "SQLEngine/Executor/ETree/Value/ETCeilingFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"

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
    // The explicit this is needed because the base class depends on T: an unqualified name would
    // not be looked up there.
    if (this->RetrieveArgument1())
    {
        return this->SetResultNull(io_request);
    }
    // The buffer is written as a T, so the request's value must be of the type that matches the
    // template argument.
    T* result = static_cast<T*>(io_request.GetSqlData()->GetBuffer());
    *result = ETNumericFnUtils::ToInteger(*this->m_argValue1, true, io_request.GetSqlData()->GetMetadata(),
                                          L"CEILING");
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
