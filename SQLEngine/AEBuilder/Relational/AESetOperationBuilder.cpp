/*
 * Builds UNION and EXCEPT nodes, with or without ALL, from two operand queries. Each operand goes
 * through its own AERelationalExprBuilder, which calls back into this builder when the operand is
 * itself a set operation, so a chain of them recurses. The operands are kept in separate scopes,
 * then their select lists are validated against each other, and only then does the new AEUnion or
 * AEExcept take them over. The result counts as correlated when either side is.
 */
#include "SQLEngine/AEBuilder/Relational/AESetOperationBuilder.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/Relational/AEExcept.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kSetOperationBuilderPath[] = "AEBuilder/Relational/AESetOperationBuilder";

[[noreturn]] void ThrowSetOperationInvalidParseTree(int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(kSetOperationBuilderPath, in_line));
}

AEQueryScope* CheckedSetOperationScope(AEQueryScope* in_scope)
{
    if (nullptr == in_scope)
    {
        SETHROW_INVALID_ARG_IN(kSetOperationBuilderPath);
    }
    return in_scope;
}

// An operand that is not written can be a null pointer or a node of the null type; both count as
// missing.
bool IsPresentOperand(PSParseNode* in_node)
{
    return (nullptr != in_node) && (PS_DT_NULL != in_node->GetDataType());
}

} // namespace

AESetOperationBuilder::AESetOperationBuilder(AEQueryScope* in_scope, bool in_isNestedScope)
    : AEBuilderBaseT(CheckedSetOperationScope(in_scope)), m_isNestedScope(in_isNestedScope),
      m_isQueryCorrelated(false)
{
}

AESetOperationBuilder::~AESetOperationBuilder() = default;

void AESetOperationBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    SECheckStackLeft();
    if ((2 != in_node->GetChildCount()) || !IsPresentOperand(in_node->GetChild(0)) ||
        !IsPresentOperand(in_node->GetChild(1)))
    {
        ThrowSetOperationInvalidParseTree(__LINE__);
    }

    // The nested flag is passed on unchanged: nested, the left operand makes a child scope of its
    // own; otherwise it fills the given scope.
    AERelationalExprBuilder leftBuilder(m_queryScope, m_isNestedScope);
    AutoPtr<AERelationalExpr> left = leftBuilder.Build(in_node->GetChild(0));

    // The right operand is a query of its own: it may refer to the queries enclosing the set
    // operation, never to the tables of the left operand. Nested, its scope's parent is the
    // given scope, which holds no tables then; otherwise the left operand was built in the given
    // scope itself, so the right one is built in a scope beside it.
    AutoPtr<AEQueryScope> beside;
    AEQueryScope* rightScope = m_queryScope;
    bool rightNested = true;
    if (!m_isNestedScope)
    {
        // For a topmost "SELECT a FROM t UNION SELECT b FROM u" there is no parent, so the right
        // side gets a fresh scope made from the data engine alone. Inside an enclosing query it
        // gets a sibling with the same parent, and can still reach that query.
        AEQueryScope* parent = m_queryScope->GetParent();
        beside = AutoPtr<AEQueryScope>((nullptr == parent) ? new AEQueryScope(m_queryScope->GetDataEngine())
                                                           : new AEQueryScope(parent));
        rightScope = beside.Get();
        rightNested = false;
    }
    AERelationalExprBuilder rightBuilder(rightScope, rightNested);
    AutoPtr<AERelationalExpr> right = rightBuilder.Build(in_node->GetChild(1));

    // Both flags are valid only now, after both operands have been built.
    m_isQueryCorrelated = leftBuilder.IsQueryCorrelated() || rightBuilder.IsQueryCorrelated();

    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_EXCEPT:
    case PS_NT_EXCEPT_ALL:
    {
        // Validation uses the raw pointers, so it has to come before the moves below empty left
        // and right.
        AESemantics::ValidateSetOpSelLists(left.Get(), right.Get(), varav_wstring(L"EXCEPT"));
        const bool isAll = (PS_NT_EXCEPT_ALL == in_node->GetNonTerminalType());
        m_result = AutoPtr<AERelationalExpr>(new AEExcept(std::move(left), std::move(right), isAll));
        return;
    }
    case PS_NT_UNION:
    case PS_NT_UNION_ALL:
    {
        // Both forms of UNION are reported under the same name; ALL only changes the flag given to
        // the node.
        AESemantics::ValidateSetOpSelLists(left.Get(), right.Get(), varav_wstring(L"UNION"));
        ICoercionHandler* handler =
            m_queryScope->GetDataEngine()->GetContext()->GetCustomBehaviorProvider()->GetCoercionHandler();
        const bool isAll = (PS_NT_UNION_ALL == in_node->GetNonTerminalType());
        m_result = AutoPtr<AERelationalExpr>(new AEUnion(handler, std::move(left), std::move(right), isAll));
        return;
    }
    default:
        break;
    }
    // Reached for a node that is none of the four set operations, after its operands have already
    // been built.
    ThrowSetOperationInvalidParseTree(__LINE__);
}

} // namespace SQLEngine
} // namespace Varav
