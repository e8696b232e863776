// Turns a row value constructor, a non-terminal whose children are the element expressions, into
// an AEValueList of one value per element in order; the operands of predicates and the rows of a
// VALUES list are built through it.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEROWVALUELISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEROWVALUELISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AERowValueListBuilder : public AEBuilderBaseT<AEValueList, Support::AutoPtr<AEValueList>>
{
public:
    // Values are built in the scope (borrowed).
    explicit AERowValueListBuilder(AEQueryScope* in_queryScope);

    ~AERowValueListBuilder() override;

protected:
    // Any non-terminal: one element per child (none for a node without children). Neither the
    // node's type nor its number of children is checked.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
