/*
 * Drops the table given by catalog, schema and name. Execution first asks the data engine whether
 * it exists, so that a missing one gives the engine's common not-found error, and then requests
 * the drop with TABLE_DROP_CASCADE. The statement is a leaf of the tree.
 */
#include "SQLEngine/Executor/ETree/Statement/ETDropTableStatement.h"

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

ETDropTableStatement::ETDropTableStatement(const Support::varav_wstring& in_catalog,
                                           const Support::varav_wstring& in_schema,
                                           const Support::varav_wstring& in_table,
                                           DSIExtDataEngineContext* in_context)
    : m_catalog(in_catalog), m_schema(in_schema), m_table(in_table), m_context(in_context)
{
    // Only the context is checked; the name parts go to the data engine as they are. It is kept as
    // a plain pointer and must outlive the statement.
    if (nullptr == m_context)
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETDropTableStatement");
    }
}

ETDropTableStatement::~ETDropTableStatement() {}

void ETDropTableStatement::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitDropTableStatement(this);
}

Support::varav_wstring ETDropTableStatement::GetLogString() const
{
    return Support::varav_wstring("ETDropTableStatement");
}

ETNode* ETDropTableStatement::GetChild(uint32_t) const
{
    // There are no children, so no index is valid.
    SETHROW_INVALID_ARG_IN("ETree/Statement/ETDropTableStatement");
}

void ETDropTableStatement::DoExecuteCurrentParamSet()
{
    DSIExtSqlDataEngine* engine = m_context->GetDataEngine();
    // The lookup uses all three name parts, while the error names the table alone.
    if (!engine->DoesTableExist(m_catalog, m_schema, m_table))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND), {m_table});
    }
    // A table dropped meanwhile by another connection: the data engine's error is the statement's.
    engine->DropTable(m_catalog, m_schema, m_table, TABLE_DROP_CASCADE);
}

} // namespace SQLEngine
} // namespace Varav
