/*
 * Creates a table from a specification that was prepared before execution. Execution asks the data
 * engine whether the catalog, schema and name are already in use, and passes the whole
 * specification on if they are not. The statement is a leaf of the tree and holds no rows.
 */
#include "SQLEngine/Executor/ETree/Statement/ETCreateTableStatement.h"

#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETCreateTableStatement::ETCreateTableStatement(DSIExtDataEngineContext* in_context,
                                               const Support::SharedPtr<TableSpecification>& in_specification)
    : m_context(in_context), m_specification(in_specification)
{
    // Both are used unchecked during execution. The context is kept as a plain pointer, so it must
    // outlive the statement.
    if ((nullptr == m_context) || m_specification.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETCreateTableStatement");
    }
}

ETCreateTableStatement::~ETCreateTableStatement() {}

void ETCreateTableStatement::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCreateTableStatement(this);
}

Support::varav_wstring ETCreateTableStatement::GetLogString() const
{
    return Support::varav_wstring("ETCreateTableStatement");
}

ETNode* ETCreateTableStatement::GetChild(uint32_t) const
{
    // There are no children, so no index is valid.
    SETHROW_INVALID_ARG_IN("ETree/Statement/ETCreateTableStatement");
}

void ETCreateTableStatement::DoExecuteCurrentParamSet()
{
    DSIExtSqlDataEngine* engine = m_context->GetDataEngine();
    // The existence check uses all three name parts, so the same table name in another schema is
    // no conflict. The error names the table alone.
    if (engine->DoesTableExist(m_specification->GetCatalog(), m_specification->GetSchema(),
                               m_specification->GetName()))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_TABLE_OR_VIEW_ALREADY_EXISTS),
                                  {m_specification->GetName()});
    }
    // Nothing holds the name between the check and the creation: a data engine that meets a
    // table created meanwhile reports it itself, and that error is the statement's.
    engine->CreateTable(m_specification);
}

} // namespace SQLEngine
} // namespace Varav
