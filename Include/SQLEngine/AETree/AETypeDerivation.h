// Derives again the types of the nodes above values whose types changed (a parameter sized once
// the statement is built, or bound at an execution), through everything that shows them: the
// values and conditions above, the columns of the queries they leave as result columns, and what
// reads those columns elsewhere in the statement.
#ifndef VARAV_SQLENGINE_AETREE_AETYPEDERIVATION_H
#define VARAV_SQLENGINE_AETREE_AETYPEDERIVATION_H

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AENode;
class DSIExtDataEngineContext;

class AETypeDerivation
{
public:
    // Each node above the changed ones (in_changed, nodes of the tree under in_root) derives its
    // type again, the deepest first, so that a node sees the types of all of its operands as they
    // now are (two parameters under one operation, one of them deeper inside a CASE, retype the
    // CASE before the operation); a node whose type does not change stops the derivation there.
    // The context goes to the values' UpdateMetadata.
    static void DeriveAbove(const std::vector<AENode*>& in_changed, AENode* in_root,
                            DSIExtDataEngineContext* in_context);
};

} // namespace SQLEngine
} // namespace Varav

#endif
