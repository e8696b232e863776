/*
 * Presents an IN list on one column as a predicate an index can seek, with the list's values
 * gathered once, at construction, in list order and with duplicates left in. A right operand that
 * is no value list, or a null element, raises an invalid-argument error.
 */
#include "SQLEngine/Indexes/AEInIndexablePredicate.h"

#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEININDEXABLEPREDICATE_SOURCE = "Indexes/AEInIndexablePredicate";
}

AEInIndexablePredicate::AEInIndexablePredicate(AEInPredicate* in_predicate, AERelationalExpr* in_relation,
                                               uint16_t in_column, bool in_isWidened)
    : AEIndexablePredicate(AE_INDEXABLE_IN_LIST, in_predicate, in_relation, in_column),
      m_isWidened(in_isWidened)
{
    AENode* list = in_predicate->GetRightOperand();
    if ((nullptr == list) || (AE_NT_VALUE_LIST != list->GetNodeType()))
    {
        SETHROW_INVALID_ARG_IN(AEININDEXABLEPREDICATE_SOURCE);
    }
    const uint32_t count = list->GetChildCount();
    m_values.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        AENode* value = list->GetChild(i);
        if (nullptr == value)
        {
            SETHROW_INVALID_ARG_IN(AEININDEXABLEPREDICATE_SOURCE);
        }
        // Only the pointer is stored; the expression still belongs to the list's tree, which must
        // outlive its use here.
        m_values.push_back(value->GetAsValueExpr());
    }
}

AEInIndexablePredicate::~AEInIndexablePredicate() {}

} // namespace SQLEngine
} // namespace Varav
