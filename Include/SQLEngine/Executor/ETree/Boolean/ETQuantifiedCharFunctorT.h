// The comparison of the two character values (narrow or wide) of a quantified comparison under
// the relation R (ETCharEQ ... ETCharLE), ordered by a collator the functor owns, by the rules
// of ETCollatedCompareT. It reads each value's NULL flag, length and storage anew at every call.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCHARFUNCTORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCHARFUNCTORT_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCollatedCompareT.h"
#include "SQLEngine/Executor/ETree/ETBoolean.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/AutoPtr.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <class R, bool EmptyIsNull> class ETQuantifiedCharFunctorT
{
public:
    // Takes the collator over; the requests are the node's own and outlive the functor.
    ETQuantifiedCharFunctorT(ETDataRequest& in_left, ETDataRequest& in_right,
                             Support::AutoPtr<DSI::ICollator> in_collator)
        : m_left(&in_left), m_right(&in_right), m_collator(std::move(in_collator))
    {
    }

    ETBoolean operator()() const
    {
        return ETCollatedCompareT<R, EmptyIsNull>::Apply(*m_collator, m_left->GetSqlData(),
                                                         m_right->GetSqlData());
    }

private:
    ETDataRequest* m_left;
    ETDataRequest* m_right;
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
