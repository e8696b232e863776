// ABS: the magnitude of a number, in the argument's own type. The most negative value of a
// signed integer type has no magnitude in that type and is refused (ScalarFnRangeError, 22003);
// ABS of -0.0 is -0.0 and of NaN is NaN.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETABSFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETABSFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETAbsFn : public ETUnaryFnT<T>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETAbsFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    ~ETAbsFn() override;

    // "ETAbsFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETAbsFn<Support::ZOVExactNumericType>;
extern template class ETAbsFn<signed char>;
extern template class ETAbsFn<unsigned char>;
extern template class ETAbsFn<short>;
extern template class ETAbsFn<unsigned short>;
extern template class ETAbsFn<int>;
extern template class ETAbsFn<unsigned int>;
extern template class ETAbsFn<long long>;
extern template class ETAbsFn<unsigned long long>;
extern template class ETAbsFn<float>;
extern template class ETAbsFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
