// Detaches parts of an algebra tree and keeps the rest well formed: one conjunct out of an AND,
// the whole condition of a selection or join, or a unary relational node spliced out so that its
// operand takes its place. Every extraction deletes exactly the nodes it makes redundant; pointers
// the caller held to them become invalid.
#ifndef VARAV_SQLENGINE_AEMANIPULATOR_AENODEEXTRACTOR_H
#define VARAV_SQLENGINE_AEMANIPULATOR_AENODEEXTRACTOR_H

#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAnd;
class AEBinaryRelationalExpr;
class AEBooleanExpr;
class AERelationalExpr;
class AEUnaryRelationalExpr;

class AENodeExtractor
{
public:
    // Detaches in_filter, a direct operand of in_parent, from an AND (the AND collapses into its
    // other operand) and hands it over; an empty pointer when in_parent is an OR or a NOT (nothing
    // changes). Another parent kind throws SEInvalidArgumentException.
    static Support::AutoPtr<AEBooleanExpr> ExtractFilterFromBooleanExpr(AEBooleanExpr* in_parent,
                                                                        AEBooleanExpr* in_filter);

    // Hands over the whole condition of a join (which keeps a TRUE condition marked as
    // optimized) or of a selection (which is then spliced out and deleted). Another kind throws
    // SEInvalidArgumentException; a missing condition SEInvalidOperationException.
    static Support::AutoPtr<AEBooleanExpr> ExtractFilterFromRelationalExpr(AERelationalExpr* in_expr);

    // Splices the unary node out of the tree (its operand takes its place in the parent) and
    // deletes it.
    static void ExtractRelationalExprFromTree(AEUnaryRelationalExpr* in_node);

    // Replaces in_and, one of whose operands has been taken, by its remaining operand (the right
    // one when in_isRightRemaining) and deletes it.
    static void ExtractAnd(AEAnd* in_and, bool in_isRightRemaining);

    // The two splicing cases of ExtractRelationalExprFromTree.
    static void ExtractFromUnaryRelExpr(AEUnaryRelationalExpr* in_parent, AEUnaryRelationalExpr* in_node);
    static void ExtractFromBinaryRelExpr(AEBinaryRelationalExpr* in_parent, AEUnaryRelationalExpr* in_node);

private:
    AENodeExtractor() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
