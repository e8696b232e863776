// A condition handler for data engines that filter on plain columns only: comparisons of a column
// with a literal or another column, a column IN a list of literals, and IS [NOT] NULL of a column
// reach the data engine with column references and literals; everything else is declined.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLEBOOLEANEXPRHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLEBOOLEANEXPRHANDLER_H

#include "SQLEngine/DSIExt/DSIExtAbstractBooleanExprHandler.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"

#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AELiteral;

class DSIExtSimpleBooleanExprHandler : public DSIExtAbstractBooleanExprHandler
{
public:
    // A literal of an IN list and whether it stands under a unary minus.
    typedef std::vector<std::pair<AELiteral*, bool>> LiteralList;

    DSIExtSimpleBooleanExprHandler() {}

    ~DSIExtSimpleBooleanExprHandler() override {}

    // A column compared with a literal (possibly negated), either side, goes to
    // PassdownSimpleComparison with the operator as seen from the column; two columns go to
    // PassdownColumnComparison.
    bool PassdownComparison(AEComparison* in_node) override;

    // One column IN a list of literals (each possibly negated) goes to PassdownSimpleInPredicate.
    bool PassdownInPredicate(AEInPredicate* in_node) override;

    // NOT over IS NULL of one column goes to PassdownSimpleNullPredicate with false.
    bool PassdownNot(AENot* in_node) override;

    // IS NULL of one column goes to PassdownSimpleNullPredicate with true.
    bool PassdownNullPredicate(AENullPredicate* in_node) override;

    // in_isNegated: the literal stands under a unary minus.
    virtual bool PassdownSimpleComparison(DSIExtColumnRef& in_column, AELiteral* in_literal,
                                          bool in_isNegated, SEComparisonType in_op) = 0;

    virtual bool PassdownColumnComparison(DSIExtColumnRef& in_left, DSIExtColumnRef& in_right,
                                          SEComparisonType in_op) = 0;

    virtual bool PassdownSimpleInPredicate(DSIExtColumnRef& in_column, LiteralList& in_literals) = 0;

    // in_isNull: true for IS NULL, false for IS NOT NULL.
    virtual bool PassdownSimpleNullPredicate(DSIExtColumnRef& in_column, bool in_isNull) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
