// Turns the select list of a query specification into an AEValueList, one value per output
// column in the order written: a star becomes every column of every FROM item, t.* every column
// of the one FROM item named t, and a derived column its value, renamed when it has an alias.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AESELECTLISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AESELECTLISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEColumnIterator;
class AEQueryScope;
class PSNonTerminalParseNode;

class AESelectListBuilder : public AEBuilderBaseT<AEValueList, Support::AutoPtr<AEValueList>>
{
public:
    // The scope (borrowed) must already hold the FROM clause's tables.
    explicit AESelectListBuilder(AEQueryScope* in_queryScope);

    ~AESelectListBuilder() override;

protected:
    // The select list; its own type is not checked, each item's is.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    // `*` or a qualified star: the columns of the scope's own FROM items, never an enclosing
    // query's (InvalidColumnPrefix, 42000, when no FROM item has that name).
    void BuildStarColumns(PSNonTerminalParseNode* in_node);

    // Appends a column of this scope for every column the iterator yields.
    void ConstructColumns(AEColumnIterator in_iterator);

    // The value of a derived column, wrapped in an AERename when it has an alias.
    Support::SharedPtr<AEValueExpr> BuildDerivedColumn(PSNonTerminalParseNode* in_node);

    void BuildSelListItem(PSNonTerminalParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
