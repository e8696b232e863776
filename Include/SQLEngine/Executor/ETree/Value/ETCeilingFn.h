// CEILING: the smallest integral value not below a number, in the argument's own type. An exact
// result has scale 0 and is refused (ScalarFnRangeError, 22003) when it has more integer digits
// than the result type's precision and scale allow (CEILING(99.5) in NUMERIC(3,1)).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCEILINGFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCEILINGFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETCeilingFn : public ETUnaryFnT<T>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETCeilingFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);

    ~ETCeilingFn() override;

    // "ETCeilingFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETCeilingFn<Support::ZOVExactNumericType>;
extern template class ETCeilingFn<signed char>;
extern template class ETCeilingFn<unsigned char>;
extern template class ETCeilingFn<short>;
extern template class ETCeilingFn<unsigned short>;
extern template class ETCeilingFn<int>;
extern template class ETCeilingFn<unsigned int>;
extern template class ETCeilingFn<long long>;
extern template class ETCeilingFn<unsigned long long>;
extern template class ETCeilingFn<float>;
extern template class ETCeilingFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
