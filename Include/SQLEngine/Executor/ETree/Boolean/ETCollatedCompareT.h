// The one comparison of two character values (narrow or wide) under a collator, shared by the
// character comparison, the character IN (sub-query) and the character quantified comparisons.
// R is the relation that the collator's answer (negative, 0, positive) must satisfy (ETCharEQ
// ... ETCharLE). A NULL value gives UNKNOWN; with EmptyIsNull (for data engines that store
// empty strings as NULL) an empty value gives UNKNOWN too, so that two NULLs never compare
// equal in either mode. A non-empty value without storage gives FALSE: the collator never reads
// through a null address.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOLLATEDCOMPARET_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETCOLLATEDCOMPARET_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/ETBoolean.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

// The relation of a collator's answer for each operator.
struct ETCharEQ
{
    static bool Holds(int32_t in_order) { return 0 == in_order; }
};
struct ETCharNE
{
    static bool Holds(int32_t in_order) { return 0 != in_order; }
};
struct ETCharGT
{
    static bool Holds(int32_t in_order) { return 0 < in_order; }
};
struct ETCharGE
{
    static bool Holds(int32_t in_order) { return 0 <= in_order; }
};
struct ETCharLT
{
    static bool Holds(int32_t in_order) { return 0 > in_order; }
};
struct ETCharLE
{
    static bool Holds(int32_t in_order) { return 0 >= in_order; }
};

template <class R, bool EmptyIsNull> struct ETCollatedCompareT
{
    // True when the value counts as NULL in this mode.
    static bool IsAbsent(const Support::SqlData* in_value)
    {
        return in_value->IsNull() || (EmptyIsNull && (0 == in_value->GetLength()));
    }

    static ETBoolean Apply(DSI::ICollator& in_collator, Support::SqlData* in_left, Support::SqlData* in_right)
    {
        if (IsAbsent(in_left) || IsAbsent(in_right))
        {
            return ET_UNKNOWN;
        }
        const void* leftBytes = in_left->GetBuffer();
        const void* rightBytes = in_right->GetBuffer();
        if (((0 != in_left->GetLength()) && (nullptr == leftBytes)) ||
            ((0 != in_right->GetLength()) && (nullptr == rightBytes)))
        {
            return ET_FALSE;
        }
        return R::Holds(
                   in_collator.Compare(leftBytes, in_left->GetLength(), rightBytes, in_right->GetLength()))
                   ? ET_TRUE
                   : ET_FALSE;
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
