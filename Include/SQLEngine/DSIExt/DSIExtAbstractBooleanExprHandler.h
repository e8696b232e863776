// Takes a condition apart for a data engine: the condition's top node goes to the operation of
// its kind, which decides alone (each declines here). CanHandleMoreClauses and GetResult are the
// data engine's.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTBOOLEANEXPRHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTBOOLEANEXPRHANDLER_H

#include "SQLEngine/DSIExt/IBooleanExprHandler.h"

namespace Varav
{
namespace SQLEngine
{

class AEAnd;
class AEComparison;
class AEExistsPredicate;
class AEInPredicate;
class AELikePredicate;
class AENot;
class AENullPredicate;
class AEOr;
class AEQuantifiedComparison;

class DSIExtAbstractBooleanExprHandler : public IBooleanExprHandler
{
public:
    DSIExtAbstractBooleanExprHandler() {}

    ~DSIExtAbstractBooleanExprHandler() override {}

    // The answer of the operation for the kind of the condition's top node. A TRUE condition, or
    // a node that is no condition, throws SEInvalidOperationException.
    bool Passdown(AEBooleanExpr* in_condition) override;

    virtual bool PassdownAnd(AEAnd* in_node);
    virtual bool PassdownComparison(AEComparison* in_node);
    virtual bool PassdownExistsPredicate(AEExistsPredicate* in_node);
    virtual bool PassdownInPredicate(AEInPredicate* in_node);
    virtual bool PassdownLikePredicate(AELikePredicate* in_node);
    virtual bool PassdownNot(AENot* in_node);
    virtual bool PassdownNullPredicate(AENullPredicate* in_node);
    virtual bool PassdownOr(AEOr* in_node);
    virtual bool PassdownQuantifiedComparison(AEQuantifiedComparison* in_node);

private:
    DSIExtAbstractBooleanExprHandler(const DSIExtAbstractBooleanExprHandler&) = delete;
    DSIExtAbstractBooleanExprHandler& operator=(const DSIExtAbstractBooleanExprHandler&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
