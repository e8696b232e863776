// Opens a base table named in a statement through the data engine and makes it an algebra
// table. The only place where the builders open base tables: FROM entries, and the target of
// INSERT, UPDATE and DELETE.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLENAMEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLENAMEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AETableNameBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // in_hasCorrelationName: the caller registers the table in the scope under its correlation
    // name, so this builder does not. A null scope throws SEInvalidArgumentException.
    AETableNameBuilder(AEQueryScope* in_scope, bool in_hasCorrelationName);

    ~AETableNameBuilder() override;

private:
    AETableNameBuilder(const AETableNameBuilder&) = delete;
    AETableNameBuilder& operator=(const AETableNameBuilder&) = delete;

    // A table name of two children: the catalog and schema part, then the table identifier.
    // Catalog and schema are checked against what the data source supports ("CatalogNotSupported",
    // "SchemaNotSupported", HYC00); a table the data engine does not open is "TableOrViewNotFound"
    // (42S02) naming it as written, with the adjusted catalog and schema and the connection's
    // catalog separator between the parts.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    Support::SharedPtr<DSIExtDataEngineContext> m_context;
    bool m_hasCorrelationName;
};

} // namespace SQLEngine
} // namespace Varav

#endif
