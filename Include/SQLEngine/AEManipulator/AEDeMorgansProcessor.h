// Rewrites a NOT over a comparison into the comparison with the complementary operator, so that
// the filter optimizer and the data engine see a plain comparison. A NOT over anything else
// (AND, OR, IN, LIKE, EXISTS, IS NULL, a quantified comparison, another NOT) is kept as written:
// NOT is never distributed over AND or OR.
#ifndef VARAV_SQLENGINE_AEMANIPULATOR_AEDEMORGANSPROCESSOR_H
#define VARAV_SQLENGINE_AEMANIPULATOR_AEDEMORGANSPROCESSOR_H

#include "SQLEngine/DSIExt/SEComparisonType.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AEComparison;
class AENot;
class DSIExtDataEngineContext;

class AEDeMorgansProcessor
{
public:
    // The operator that holds exactly where in_type does not (= and <>, > and <=, >= and <); a
    // value outside the six operators throws SEInvalidArgumentException.
    static SEComparisonType ReverseComparisonType(SEComparisonType in_type);

    // The condition that now stands where in_not stood: the rewritten comparison when the NOT's
    // operand is a comparison, otherwise in_not itself, marked as optimized together with its
    // operand. The tree keeps ownership. A null NOT throws SEInvalidArgumentException.
    static AEBooleanExpr* ProcessNot(DSIExtDataEngineContext* in_context, AENot* in_not);

    // Puts a new comparison with the reversed operator and the NOT's two row-value lists in the
    // NOT's place (the NOT and the emptied comparison are deleted) and returns it. The operand
    // must be a comparison (else SEInvalidArgumentException) and the NOT must have a boolean or
    // relational parent (else SELogicErrorException, before anything changes).
    static AEComparison* TranslateNegatedComparison(DSIExtDataEngineContext* in_context, AENot* in_not);

private:
    AEDeMorgansProcessor() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
