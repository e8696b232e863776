// Checks that an algebra tree is still well formed after an optimizer pass, for the tests and the
// fuzz target: every child's parent link names its holder, no node is held twice, every column's
// relation is in the tree and in reach of the column's own query scope (an enclosing scope for an
// outer reference) and below the relational node that reads it (a condition sits above the rows
// it filters), every proxy column's relation likewise, and the filter conjuncts taken
// before the pass are each still present exactly once. The problems come back as text, one line
// each; an empty list means the tree passed.
#ifndef VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AETREEVALIDATOR_H
#define VARAV_TESTS_SQLENGINE_AEOPTIMIZER_AETREEVALIDATOR_H

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
class AENode;
}

namespace Tests
{

class AETreeValidator
{
public:
    // What a pass may do with the conjuncts taken before it.
    enum ConjunctRule
    {
        // Each is present exactly once (a pass that only moves filters).
        CONJUNCTS_EXACTLY_ONCE,
        // Each is present at most once (a pass that may hand conditions to the data engine).
        CONJUNCTS_AT_MOST_ONCE
    };

    // The filter conjuncts of the tree: the operands of the AND chains (or the whole condition)
    // of every condition a relational node or a statement holds (WHERE, ON, HAVING, a DELETE's or
    // UPDATE's condition), TRUE left out. Only the addresses are kept; the validator never reads
    // through them.
    static std::vector<const SQLEngine::AENode*> TakeConjuncts(SQLEngine::AENode* in_root);

    // The structural problems of the tree below in_root.
    static std::vector<std::string> Check(SQLEngine::AENode* in_root);

    // The structural problems, then each conjunct of in_before that breaks in_rule.
    static std::vector<std::string> Check(SQLEngine::AENode* in_root,
                                          const std::vector<const SQLEngine::AENode*>& in_before,
                                          ConjunctRule in_rule = CONJUNCTS_EXACTLY_ONCE);

    // The problems joined into one text, one per line (for test failure messages).
    static std::string Text(const std::vector<std::string>& in_problems);

private:
    AETreeValidator() = delete;
};

} // namespace Tests
} // namespace Varav

#endif
