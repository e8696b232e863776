// FLOOR: the largest integral value not above a number, in the argument's own type. An exact
// result has scale 0 and is refused (ScalarFnRangeError, 22003) when it has more integer digits
// than the result type's precision and scale allow (FLOOR(-99.5) in NUMERIC(3,1)).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETFLOORFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETFLOORFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETFloorFn : public ETUnaryFnT<T>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETFloorFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    ~ETFloorFn() override;

    // "ETFloorFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETFloorFn<Support::ZOVExactNumericType>;
extern template class ETFloorFn<signed char>;
extern template class ETFloorFn<unsigned char>;
extern template class ETFloorFn<short>;
extern template class ETFloorFn<unsigned short>;
extern template class ETFloorFn<int>;
extern template class ETFloorFn<unsigned int>;
extern template class ETFloorFn<long long>;
extern template class ETFloorFn<unsigned long long>;
extern template class ETFloorFn<float>;
extern template class ETFloorFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
