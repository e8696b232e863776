// The scope that the column references of a value belong to, as
// AESemantics::FindUniqueQueryScope finds it, remembered for every node under the values asked
// about. A restater asks at every level of a value on its way down: walking each level's
// sub-tree again made a deep value cost time quadratic in its depth.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEQUERYSCOPEMEMO_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEQUERYSCOPEMEMO_H

#include <unordered_map>

namespace Varav
{
namespace SQLEngine
{

class AENode;
class AEQueryScope;
class AEValueExpr;

class AEQueryScopeMemo
{
public:
    AEQueryScopeMemo();
    ~AEQueryScopeMemo();

    // AESemantics::FindUniqueQueryScope(in_expr, in_failOnMultipleScopes), with the answers of
    // the whole sub-tree kept for the nodes below it. An answer stays right while the node's
    // sub-tree is unchanged: the restaters change a node only after asking about it and never
    // ask about a node they made, so in a tree a remembered answer is never stale. A node met
    // twice shows a sub-tree shared inside the value; from then on every question walks afresh.
    AEQueryScope* Find(AEValueExpr* in_expr, bool in_failOnMultipleScopes);

    // Forgets every answer, before a value whose nodes may reuse freed ones' addresses.
    void Clear();

private:
    AEQueryScopeMemo(const AEQueryScopeMemo&) = delete;
    AEQueryScopeMemo& operator=(const AEQueryScopeMemo&) = delete;

    // The column references of a sub-tree: none (null scope), all of one scope, or of several.
    struct Answer
    {
        AEQueryScope* m_scope;
        bool m_isMultiple;
    };

    // Records the answers of every node under in_root (without recursion: a value nests as deep
    // as the statement allows); false when a node was met that already had one.
    bool Remember(AENode* in_root);

    std::unordered_map<const AENode*, Answer> m_answers;
    bool m_isWalkingAfresh;
};

} // namespace SQLEngine
} // namespace Varav

#endif
