// The comparison of the two character values (narrow or wide) of a quantified comparison under
// operator Op, ordered by a collator the functor owns. It reads each value's NULL flag, length
// and storage anew at every call. A NULL value gives UNKNOWN; with the empty-is-NULL mark (for
// data engines that store empty strings as NULL) an empty value gives UNKNOWN too, so that a
// NULL stored as an empty string never compares equal to another one. A non-empty value
// without storage gives FALSE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCHARFUNCTORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETQUANTIFIEDCHARFUNCTORT_H

#include "DSI/ICollator.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Executor/ETree/ETBoolean.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <utility>

namespace Varav
{
namespace SQLEngine
{

template <SEComparisonType Op, bool EmptyIsNull> class ETQuantifiedCharFunctorT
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
        Support::SqlData* left = m_left->GetSqlData();
        Support::SqlData* right = m_right->GetSqlData();
        if (left->IsNull() || right->IsNull())
        {
            return ET_UNKNOWN;
        }
        if (EmptyIsNull && ((0 == left->GetLength()) || (0 == right->GetLength())))
        {
            return ET_UNKNOWN;
        }
        const void* leftBytes = left->GetBuffer();
        const void* rightBytes = right->GetBuffer();
        if (((0 != left->GetLength()) && (nullptr == leftBytes)) ||
            ((0 != right->GetLength()) && (nullptr == rightBytes)))
        {
            return ET_FALSE;
        }
        return Holds(m_collator->Compare(leftBytes, left->GetLength(), rightBytes, right->GetLength()))
                   ? ET_TRUE
                   : ET_FALSE;
    }

private:
    static bool Holds(int32_t in_order)
    {
        switch (Op)
        {
        case SE_COMP_EQUAL:
            return 0 == in_order;
        case SE_COMP_NOT_EQUAL:
            return 0 != in_order;
        case SE_COMP_GT:
            return 0 < in_order;
        case SE_COMP_GE:
            return 0 <= in_order;
        case SE_COMP_LT:
            return 0 > in_order;
        case SE_COMP_LE:
            return 0 >= in_order;
        }
        return false;
    }

    ETDataRequest* m_left;
    ETDataRequest* m_right;
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
