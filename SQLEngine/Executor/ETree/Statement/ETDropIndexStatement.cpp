/*
 * Drops a named index from a table that was already resolved when the statement was built.
 * Execution looks the name up in the table's index list and hands the metadata found there back to
 * the table.
 */
#include "SQLEngine/Executor/ETree/Statement/ETDropIndexStatement.h"

#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETDropIndexStatement::ETDropIndexStatement(const Support::varav_wstring& in_name,
                                           const Support::SharedPtr<DSIExtResultSet>& in_table,
                                           DSIExtDataEngineContext* in_context)
    : m_name(in_name), m_table(in_table), m_context(in_context)
{
    // Execution calls the table without a check, so null is refused here.
    if (m_table.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETDropIndexStatement");
    }
}

ETDropIndexStatement::~ETDropIndexStatement() {}

void ETDropIndexStatement::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitDropIndexStatement(this);
}

Support::varav_wstring ETDropIndexStatement::GetLogString() const
{
    return Support::varav_wstring("ETDropIndexStatement");
}

ETNode* ETDropIndexStatement::GetChild(uint32_t) const
{
    // There are no children, so no index is valid.
    SETHROW_INVALID_ARG_IN("ETree/Statement/ETDropIndexStatement");
}

void ETDropIndexStatement::DoExecuteCurrentParamSet()
{
    IIndexMetadataList* indexes = m_table->GetIndexes();
    // A table without an index list is treated like one whose list lacks the name: both end in the
    // index-not-found error.
    IIndexMetadata* index = (nullptr == indexes) ? nullptr : indexes->GetIndexMetadata(m_name);
    if (nullptr == index)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INDEX_NOT_FOUND), {m_name});
    }
    m_table->DropIndex(index);
}

} // namespace SQLEngine
} // namespace Varav
