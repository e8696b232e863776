// DROP TABLE: checks that the table exists, then has the data engine drop it (cascading).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDROPTABLESTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDROPTABLESTATEMENT_H

#include "SQLEngine/Executor/ETree/Statement/ETDDLStatement.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETDropTableStatement : public ETDDLStatement
{
public:
    // The context is not owned; null is refused (InvalidArgument).
    ETDropTableStatement(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                         const Support::varav_wstring& in_table, DSIExtDataEngineContext* in_context);

    ~ETDropTableStatement() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_DROP_TABLE_STATEMENT; }
    Support::varav_wstring GetLogString() const override;

    // No children: InvalidArgument.
    ETNode* GetChild(uint32_t in_index) const override;

protected:
    // A missing table: TableOrViewNotFound (42S02); the data engine's own errors pass on.
    void DoExecuteCurrentParamSet() override;

private:
    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_table;
    DSIExtDataEngineContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
