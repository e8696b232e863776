// Builds a procedure call ({call p(...)} or {? = call p(...)}) into an AEProcedure: finds the
// procedure through the data engine, builds the arguments outside any query, and gives a call
// with an empty argument list the procedure's parameters as default-valued markers.
#ifndef VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEPROCEDUREBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_STATEMENT_AEPROCEDUREBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;
class PSNonTerminalParseNode;
struct AEProcCallInfo;

class AEProcedureBuilder : public AEBuilderBaseT<AEProcedure, Support::AutoPtr<AEProcedure>>
{
public:
    // A null data engine throws SEInvalidArgumentException. The engine stays the caller's.
    explicit AEProcedureBuilder(DSIExtSqlDataEngine* in_dataEngine);

    ~AEProcedureBuilder() override;

    // Build (inherited): a PS_NT_PROCEDURE_CALL. A procedure the data engine does not know is
    // "StoredProcedureNotFound" (HY000) naming it (catalog, schema and name joined by the
    // connection's catalog separator when a schema is known); the node's checks of the
    // arguments against the procedure's parameters pass through.

protected:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Builds the AEProcedure of the call node and makes it the result.
    void BuildProcedureCall(PSNonTerminalParseNode* in_node);

    // Finds the procedure, then fills the arguments through BuildParamsList.
    void BuildProcInfo(PSNonTerminalParseNode* in_node, AEProcCallInfo& out_info);

    // The return-value parameter, then the written arguments; for an empty argument list the
    // procedure's non-return parameters as default-valued markers numbered by their position.
    void BuildParamsList(PSNonTerminalParseNode* in_node, AEProcCallInfo& io_info);

private:
    AEProcedureBuilder(const AEProcedureBuilder&) = delete;
    AEProcedureBuilder& operator=(const AEProcedureBuilder&) = delete;

    // Not owned.
    DSIExtSqlDataEngine* m_dataEngine;
};

} // namespace SQLEngine
} // namespace Varav

#endif
