/*
 * Default answers for passing a filter condition down to a data engine. Passdown lets a visitor
 * find the kind of the condition's top node, and the visitor calls back the matching method here.
 * Each of those methods answers false, meaning the condition was not taken, so a handler need only
 * override the kinds it supports.
 */
#include "SQLEngine/DSIExt/DSIExtAbstractBooleanExprHandler.h"

#include "SQLEngine/DSIExt/DSIExtBooleanExprPassdownVisitor.h"

namespace Varav
{
namespace SQLEngine
{

bool DSIExtAbstractBooleanExprHandler::Passdown(AEBooleanExpr* in_condition)
{
    // The visitor keeps a pointer to this handler and lives only for this call.
    DSIExtBooleanExprPassdownVisitor visitor(this);
    return visitor.Passdown(in_condition);
}

bool DSIExtAbstractBooleanExprHandler::PassdownAnd(AEAnd*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownComparison(AEComparison*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownExistsPredicate(AEExistsPredicate*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownInPredicate(AEInPredicate*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownLikePredicate(AELikePredicate*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownNot(AENot*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownNullPredicate(AENullPredicate*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownOr(AEOr*)
{
    return false;
}

bool DSIExtAbstractBooleanExprHandler::PassdownQuantifiedComparison(AEQuantifiedComparison*)
{
    return false;
}

} // namespace SQLEngine
} // namespace Varav
