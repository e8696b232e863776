// DROP INDEX: finds the index among the table's indexes, then has the table drop it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDROPINDEXSTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDROPINDEXSTATEMENT_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Statement/ETDDLStatement.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETDropIndexStatement : public ETDDLStatement
{
public:
    // Copies the name; shares the table. A null table is refused (InvalidArgument).
    ETDropIndexStatement(const Support::varav_wstring& in_name,
                         const Support::SharedPtr<DSIExtResultSet>& in_table,
                         DSIExtDataEngineContext* in_context);

    ~ETDropIndexStatement() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_DROP_INDEX_STATEMENT; }
    Support::varav_wstring GetLogString() const override;

    // No children: InvalidArgument.
    ETNode* GetChild(uint32_t in_index) const override;

    DSIExtDataEngineContext* GetDataEngineContext() const { return m_context; }

protected:
    // An unknown index: IndexNotFound (42S12); the table's own errors pass on.
    void DoExecuteCurrentParamSet() override;

private:
    Support::varav_wstring m_name;
    Support::SharedPtr<DSIExtResultSet> m_table;
    DSIExtDataEngineContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
