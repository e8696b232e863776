// TRUNCATE(x, d): x cut toward zero to d places right of the decimal point (to -d places left
// of it when d is negative), in x's type. A result that x's type cannot hold (the precision of an
// exact type, a floating overflow) is refused (ScalarFnRangeError, 22003). Floating x with d above
// 308 comes back unchanged, with d below -308 gives 0 of x's sign.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTRUNCATEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTRUNCATEFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETTruncateFn : public ETBinaryFnT<T, int>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETTruncateFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                 Support::AutoPtr<ETValueList> in_arguments);

    ~ETTruncateFn() override;

    // "ETTruncateFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETTruncateFn<Support::ZOVExactNumericType>;
extern template class ETTruncateFn<signed char>;
extern template class ETTruncateFn<unsigned char>;
extern template class ETTruncateFn<short>;
extern template class ETTruncateFn<unsigned short>;
extern template class ETTruncateFn<int>;
extern template class ETTruncateFn<unsigned int>;
extern template class ETTruncateFn<long long>;
extern template class ETTruncateFn<unsigned long long>;
extern template class ETTruncateFn<float>;
extern template class ETTruncateFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
