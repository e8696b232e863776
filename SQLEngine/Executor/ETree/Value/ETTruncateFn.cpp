#include "SQLEngine/Executor/ETree/Value/ETTruncateFn.h"

#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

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
            const int16_t places = static_cast<int16_t>(std::max(digits, ETNumericFnUtils::MIN_EXACT_DIGITS));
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
        *result = ETNumericFnUtils::ScaleFloating(*this->m_argValue1, digits, false, L"TRUNCATE");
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
