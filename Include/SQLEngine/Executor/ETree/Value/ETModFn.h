// MOD(x, y): the remainder of x divided by y with the sign of x (MOD(-7, 3) is -1), in the
// type both arguments share. A zero divisor is refused (DivisionByZero, 22012) when neither
// argument is NULL. Floating arguments are divided in exact decimal arithmetic, through their
// decimal forms; NaN and infinities cannot be (ZOVNumericValueError).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMODFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMODFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETModFn : public ETBinaryFnT<T, T>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETModFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    ~ETModFn() override;

    // "ETModFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETModFn<Support::ZOVExactNumericType>;
extern template class ETModFn<signed char>;
extern template class ETModFn<unsigned char>;
extern template class ETModFn<short>;
extern template class ETModFn<unsigned short>;
extern template class ETModFn<int>;
extern template class ETModFn<unsigned int>;
extern template class ETModFn<long long>;
extern template class ETModFn<unsigned long long>;
extern template class ETModFn<float>;
extern template class ETModFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
