// SIGN: -1, 0 or 1 by the sign of a number, in the argument's own type (an exact result has
// scale 0). Only signed instances exist: an unsigned integer argument, known by its type's
// unsigned flag, arrives in the signed instance of its width and gives 1 for every non-zero value.
// Floating NaN gives -1.0; -0.0 gives +0.0.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIGNFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIGNFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETSignFn : public ETUnaryFnT<T>
{
public:
    // Hands the expected argument types and the arguments (taken over) to the holder.
    ETSignFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);

    ~ETSignFn() override;

    // "ETSignFn", whatever T.
    Support::varav_wstring GetLogString() const override;

    // Writes the current row's value, or NULL, into the request's data; always false.
    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETSignFn<Support::ZOVExactNumericType>;
extern template class ETSignFn<signed char>;
extern template class ETSignFn<short>;
extern template class ETSignFn<int>;
extern template class ETSignFn<long long>;
extern template class ETSignFn<float>;
extern template class ETSignFn<double>;

} // namespace SQLEngine
} // namespace Varav

#endif
