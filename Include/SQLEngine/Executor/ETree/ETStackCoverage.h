// Decides, once a tree is built, which value and condition nodes may skip the stack check on
// their per-row calls. A node is covered when every caller is either a value or condition node
// of the same expression or a relation that checks right before calling it
// (ETRelationalExpr::MakesRoomForItsOperands), and the covered nodes below it, itself included,
// are at most SE_STACK_COVERED_RUN levels deep; every other node checks, and every check makes
// room for covered levels below it. So each chain of calls checks at least once every
// SE_STACK_COVERED_RUN levels, whatever thread runs it and however deep the tree is.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETSTACKCOVERAGE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETSTACKCOVERAGE_H

namespace Varav
{
namespace SQLEngine
{

class ETNode;

class ETStackCoverage
{
public:
    // Marks every node below in_root (null: nothing) covered or not, without recursion. in_root
    // itself, called from outside the tree, is never covered.
    static void Mark(ETNode* in_root);
};

} // namespace SQLEngine
} // namespace Varav

#endif
