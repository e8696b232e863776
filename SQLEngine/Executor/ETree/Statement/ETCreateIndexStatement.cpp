/*
 * Creates an index on a table that was already resolved when the statement was built. The
 * constructor stores the index name, columns and uniqueness; execution first looks for an index of
 * that name among the table's own, then asks the table to create the new one. The statement is a
 * leaf of the tree.
 */
#include "SQLEngine/Executor/ETree/Statement/ETCreateIndexStatement.h"

#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETCreateIndexStatement::ETCreateIndexStatement(const Support::varav_wstring& in_name,
                                               const std::vector<DSIExtIndexColumn>& in_columns,
                                               bool in_isUnique,
                                               const Support::SharedPtr<DSIExtResultSet>& in_table,
                                               DSIExtDataEngineContext* in_context)
    : m_name(in_name), m_columns(in_columns), m_isUnique(in_isUnique), m_table(in_table),
      m_context(in_context)
{
    // Execution calls the table without a check, so null is refused here.
    if (m_table.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETCreateIndexStatement");
    }
}

ETCreateIndexStatement::~ETCreateIndexStatement() {}

void ETCreateIndexStatement::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCreateIndexStatement(this);
}

Support::varav_wstring ETCreateIndexStatement::GetLogString() const
{
    return Support::varav_wstring("ETCreateIndexStatement");
}

ETNode* ETCreateIndexStatement::GetChild(uint32_t) const
{
    // There are no children, so no index is valid.
    SETHROW_INVALID_ARG_IN("ETree/Statement/ETCreateIndexStatement");
}

void ETCreateIndexStatement::DoExecuteCurrentParamSet()
{
    IIndexMetadataList* indexes = m_table->GetIndexes();
    // A table may return no index list at all; the name then counts as free.
    if ((nullptr != indexes) && (nullptr != indexes->GetIndexMetadata(m_name)))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INDEX_ALREADY_EXISTS), {m_name});
    }
    // The table's interface takes the columns by address; they stay this statement's.
    std::vector<DSIExtIndexColumn*> columns;
    columns.reserve(m_columns.size());
    // Taken by reference, since the addresses stored must be those of the elements in m_columns. A
    // loop variable by value would leave pointers to a copy that is gone after each pass. The
    // order of the columns is kept.
    for (DSIExtIndexColumn& column : m_columns)
    {
        columns.push_back(&column);
    }
    m_table->CreateIndex(m_name, columns, m_isUnique);
}

} // namespace SQLEngine
} // namespace Varav
