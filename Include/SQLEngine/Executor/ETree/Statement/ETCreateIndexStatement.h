// CREATE INDEX: checks that the table has no index of that name yet, then has the table create
// the index.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETCREATEINDEXSTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETCREATEINDEXSTATEMENT_H

#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Statement/ETDDLStatement.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class ETCreateIndexStatement : public ETDDLStatement
{
public:
    // Copies the name and the columns; shares the table. A null table is refused
    // (InvalidArgument).
    ETCreateIndexStatement(const Support::varav_wstring& in_name,
                           const std::vector<DSIExtIndexColumn>& in_columns, bool in_isUnique,
                           const Support::SharedPtr<DSIExtResultSet>& in_table,
                           DSIExtDataEngineContext* in_context);

    ~ETCreateIndexStatement() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CREATE_INDEX_STATEMENT; }
    Support::varav_wstring GetLogString() const override;

    // No children: InvalidArgument.
    ETNode* GetChild(uint32_t in_index) const override;

    DSIExtDataEngineContext* GetDataEngineContext() const { return m_context; }

protected:
    // An index of that name: IndexAlreadyExists (42S11); the table's own errors pass on.
    void DoExecuteCurrentParamSet() override;

private:
    Support::varav_wstring m_name;
    std::vector<DSIExtIndexColumn> m_columns;
    bool m_isUnique;
    Support::SharedPtr<DSIExtResultSet> m_table;
    DSIExtDataEngineContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
