// ROUND(x, d): x rounded to d places right of the decimal point (to -d places left of it when d
// is negative), in x's type. Ties: toward positive infinity for integers and floating values
// (ROUND(-2.5, 0) is -2.0), away from zero for exact numerics (-3). A result that x's type cannot
// hold (an integer type's bounds, the precision of an exact type, a floating overflow) is refused
// (ScalarFnRangeError, 22003). Floating x with d above 308 comes back unchanged, with d below
// -308 gives 0.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETROUNDFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETROUNDFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETRoundFn : public ETBinaryFnT<T, int>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETRoundFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    ~ETRoundFn() override;

    // "ETRoundFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETRoundFn<Support::ZOVExactNumericType>;
extern template class ETRoundFn<signed char>;
extern template class ETRoundFn<unsigned char>;
extern template class ETRoundFn<short>;
extern template class ETRoundFn<unsigned short>;
extern template class ETRoundFn<int>;
extern template class ETRoundFn<unsigned int>;
extern template class ETRoundFn<long long>;
extern template class ETRoundFn<unsigned long long>;
extern template class ETRoundFn<float>;
extern template class ETRoundFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
