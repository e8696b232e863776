// Turns a column reference of the parse tree (one to four parts, or a bare identifier naming an
// INSERT column or a SET target) into an AEColumn, resolving the name through the query scope
// and, for an outer reference, through the scopes of the enclosing queries.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AECOLUMNBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AECOLUMNBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class DSIExtDataEngineContext;
class PSIdentifierParseNode;
class PSNonTerminalParseNode;
class PSParseNode;

class AEColumnBuilder : public AEBuilderBaseT<AEValueExpr, Support::SharedPtr<AEValueExpr>>
{
public:
    // Names are resolved in the scope (borrowed).
    explicit AEColumnBuilder(AEQueryScope* in_queryScope);

    ~AEColumnBuilder() override;

    // The name written in a PS_NT_COLUMN_REFERENCE node, catalog and schema checked and adjusted
    // against the data engine's support for them (CatalogNotSupported, SchemaNotSupported:
    // HYC00); parts that are null nodes keep what io_name held. The name is not resolved.
    static void GetQualifiedColumnName(DSIExtDataEngineContext* in_context, PSParseNode* in_node,
                                       AEQColumnName& io_name);

protected:
    // Accepts PS_NT_COLUMN_REFERENCE only.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // A bare column name.
    void VisitIdentifierParseNode(PSIdentifierParseNode* in_node) override;

private:
    void BuildColumnReference(PSNonTerminalParseNode* in_node);

    void BuildColumnName(PSIdentifierParseNode* in_node);

    // Resolves the name in the scope and makes the column the result.
    void ResolveAndBuild(const AEQColumnName& in_name);
};

} // namespace SQLEngine
} // namespace Varav

#endif
