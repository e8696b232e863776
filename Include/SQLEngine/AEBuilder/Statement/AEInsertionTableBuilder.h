// Builds the VALUES rows of an INSERT into an insertion table shaped after the target columns:
// one value list per row, each value typed for its column, the row width checked against them.
#ifndef VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEINSERTIONTABLEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEINSERTIONTABLEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AEInsertionTableBuilder : public AEBuilderBaseT<AEInsertionTable, Support::AutoPtr<AEInsertionTable>>
{
public:
    // Rows are built in the scope (borrowed); the target columns are taken over and handed to
    // the table built. A null scope or null columns throw SEInvalidArgumentException.
    AEInsertionTableBuilder(AEQueryScope* in_queryScope, Support::AutoPtr<DSI::IColumns> in_columns);

    // Deletes the columns if no table took them.
    ~AEInsertionTableBuilder() override;

    // Build (inherited), once: a table value list, one row value constructor per child. A row
    // whose width differs from the columns' count is "InvalidNumberInsertValues" (21S01). A
    // second run throws SEInvalidOperationException, the columns being gone (also after a refused
    // row).

protected:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    AEInsertionTableBuilder(const AEInsertionTableBuilder&) = delete;
    AEInsertionTableBuilder& operator=(const AEInsertionTableBuilder&) = delete;

    Support::AutoPtr<DSI::IColumns> m_columns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
