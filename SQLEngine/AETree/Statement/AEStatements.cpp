/*
 * Owns a sequence of statements and lends them out by index, refusing a null statement or an index
 * past the end.
 */
#include "SQLEngine/AETree/Statement/AEStatements.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void AEStatements::AddStatement(AutoPtr<AEStatement> in_statement)
{
    if (in_statement.IsNull())
    {
        SETHROW_INVALID_ARG_IN("AETree/Statement/AEStatements");
    }
    // Room is reserved first, so that growing the list cannot fail in the middle of the ownership
    // transfer.
    m_statements.reserve(m_statements.size() + 1);
    m_statements.TakeOwnership(in_statement);
}

AEStatement* AEStatements::GetStatement(uint32_t in_index) const
{
    if (in_index >= m_statements.size())
    {
        SETHROW_INVALID_ARG_IN("AETree/Statement/AEStatements");
    }
    // The list keeps ownership, so the caller must not delete the statement.
    return m_statements[in_index];
}

} // namespace SQLEngine
} // namespace Varav
