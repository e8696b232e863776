// CREATE TABLE: checks that the table does not exist yet, then has the data engine create it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETCREATETABLESTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETCREATETABLESTATEMENT_H

#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/Executor/ETree/Statement/ETDDLStatement.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETCreateTableStatement : public ETDDLStatement
{
public:
    // The context is not owned; a null context or specification is refused (InvalidArgument).
    ETCreateTableStatement(DSIExtDataEngineContext* in_context,
                           const Support::SharedPtr<TableSpecification>& in_specification);

    ~ETCreateTableStatement() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CREATE_TABLE_STATEMENT; }
    Support::varav_wstring GetLogString() const override;

    // No children: InvalidArgument.
    ETNode* GetChild(uint32_t in_index) const override;

    const Support::SharedPtr<TableSpecification>& GetTableSpecification() const { return m_specification; }

protected:
    // An existing table: TableOrViewAlreadyExists (42S01). The data engine's own errors (also
    // one for a table that another connection created after the check) pass on unchanged.
    void DoExecuteCurrentParamSet() override;

private:
    DSIExtDataEngineContext* m_context;
    Support::SharedPtr<TableSpecification> m_specification;
};

} // namespace SQLEngine
} // namespace Varav

#endif
