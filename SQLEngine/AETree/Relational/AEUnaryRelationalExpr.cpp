/*
 * Passes "this column is needed" requests down through relations with one input and finds the
 * relation that such a chain ends at. FindColumnSource and FindIndexSource share one walk,
 * FollowUnaryChain, and differ only in the node kinds it steps over. SetDataNeeded forwards to the
 * column source, while SetDataNeededOfValue starts from a value expression and calls SetDataNeeded
 * on the relation behind the columns it finds.
 */
#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/NumberConverter.h"

#include <limits>

#include <utility>
#include <vector>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;

namespace
{
const char* const AEUNARYRELATIONALEXPR_SOURCE = "AETree/AEUnaryRelationalExpr";
}

AEUnaryRelationalExpr::AEUnaryRelationalExpr(AutoPtr<AERelationalExpr> in_input)
    : AEUnaryExprT<AERelationalExpr, AERelationalExpr>(std::move(in_input))
{
}

AEUnaryRelationalExpr::AEUnaryRelationalExpr(const AEUnaryRelationalExpr& in_other)
    : AEUnaryExprT<AERelationalExpr, AERelationalExpr>(in_other)
{
}

// The column number is forwarded unchanged, so the kinds FindColumnSource steps over must keep
// their input's column positions.
void AEUnaryRelationalExpr::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    // Straight to the relation whose columns the chain passes through.
    AERelationalExpr* input = FindColumnSource();
    // The walk yields null when some operand on the chain is missing, so there is nobody to take
    // the request.
    if (nullptr == input)
    {
        SETHROW_INVALID_OPR_IN("SetDataNeeded", AEUNARYRELATIONALEXPR_SOURCE);
    }
    input->SetDataNeeded(in_column, in_isNeeded);
}

void AEUnaryRelationalExpr::SetDataNeededOfValue(AENode* in_value)
{
    // A proxy's expression is no child of it: such expressions are walked in turn.
    std::vector<AENode*> pending;
    if (nullptr != in_value)
    {
        pending.push_back(in_value);
    }
    while (!pending.empty())
    {
        AENode* root = pending.back();
        pending.pop_back();
        for (AETreeWalker walker(root); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_COLUMN == node->GetNodeType())
            {
                AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
                if (nullptr != column->GetNamedRelationalExpr())
                {
                    column->GetNamedRelationalExpr()->SetDataNeeded(column->GetColumnNum(), true);
                }
            }
            else if (AE_NT_PROXY_COLUMN == node->GetNodeType())
            {
                AEProxyColumn* proxy = node->GetAsValueExpr()->GetAsProxyColumn();
                if (nullptr != proxy->GetRelationalExpr())
                {
                    // A proxy can have a relation but no column in it yet; then there is nothing
                    // to mark.
                    if (SE_INVALID_COLUMN_NUMBER != proxy->GetColumnNumber())
                    {
                        proxy->GetRelationalExpr()->SetDataNeeded(proxy->GetColumnNumber(), true);
                    }
                }
                else if (nullptr != proxy->GetRefVal())
                {
                    // Queued rather than walked here, because the walker is still busy with the
                    // current root.
                    pending.push_back(proxy->GetRefVal());
                }
            }
        }
    }
}

namespace
{
// Follows the inputs of a chain of one-input nodes of the given kinds.
AERelationalExpr* FollowUnaryChain(const AEUnaryRelationalExpr* in_node, AENodeType in_kind1,
                                   AENodeType in_kind2, AENodeType in_kind3)
{
    AERelationalExpr* input = in_node->GetOperand();
    while (nullptr != input)
    {
        const AENodeType type = input->GetNodeType();
        // For TOP over SELECT over PROJECT, FindColumnSource steps over the SELECT and stops at
        // the PROJECT.
        if ((in_kind1 != type) && (in_kind2 != type) && (in_kind3 != type))
        {
            break;
        }
        // Relies on the accepted kinds being unary relations; adding another kind to a caller
        // would break this conversion.
        input = input->GetAsUnaryRelationalExpr()->GetOperand();
    }
    return input;
}
} // namespace

AERelationalExpr* AEUnaryRelationalExpr::FindColumnSource() const
{
    return FollowUnaryChain(this, AE_NT_SELECT, AE_NT_DISTINCT, AE_NT_TOP);
}

AERelationalExpr* AEUnaryRelationalExpr::FindIndexSource() const
{
    // Only two kinds are wanted, so SELECT is repeated to fill the third slot. DISTINCT and TOP
    // end this walk, unlike the one above.
    return FollowUnaryChain(this, AE_NT_SELECT, AE_NT_PROJECT, AE_NT_SELECT);
}

uint16_t AEUnaryRelationalExpr::CountValueColumns(const AEValueList& in_values)
{
    const uint32_t count = in_values.GetChildCount();
    const uint32_t largest = std::numeric_limits<uint16_t>::max();
    // Checked before the cast, which would wrap: 65535 columns pass, while 65536 would become 0.
    // The error message carries the limit, 65535.
    if (count > largest)
    {
        throw SESqlErrorException(
            SESqlError(SE_ERR_MAX_COLUMNS_IN_SELECT_EXCEEDED),
            std::vector<Varav::Support::varav_wstring>{
                Varav::Support::NumberConverter::ConvertIntNativeToWString(static_cast<int>(largest))});
    }
    return static_cast<uint16_t>(count);
}
