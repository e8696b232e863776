/*
 * Gives statements their reference-count release and default conversions to concrete kinds. The
 * conversions throw here, so a kind that can be converted has to override its own.
 */
#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const kETStatementPath = "ETree/Statement/ETStatement";

} // namespace

ETStatement::~ETStatement() {}

// Must run on the owner thread. Dropping the last reference deletes the object.
void ETStatement::Release()
{
    AssertOwnerThread();
    if (0 == --m_refCount)
    {
        delete this;
    }
}

ETProcedureCall* ETStatement::GetAsProcedureCall()
{
    SETHROW_INVALID_OPR_IN("GetAsProcedureCall", kETStatementPath);
}

ETQuery* ETStatement::GetAsQuery()
{
    SETHROW_INVALID_OPR_IN("GetAsQuery", kETStatementPath);
}

ETRowCountStatement* ETStatement::GetAsRowCountStatement()
{
    SETHROW_INVALID_OPR_IN("GetAsRowCountStatement", kETStatementPath);
}

} // namespace SQLEngine
} // namespace Varav
