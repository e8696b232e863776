/*
 * Holds the data engine that statement builders work with, and refuses a null one at construction.
 */
#include "SQLEngine/AEBuilder/AEStatementBuilderBase.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Runs inside the initializer list, so m_dataEngine is not set from a null pointer and
// construction fails instead.
DSIExtSqlDataEngine* CheckedStatementEngine(DSIExtSqlDataEngine* in_dataEngine)
{
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG_IN("AEBuilder/AEStatementBuilderBase");
    }
    return in_dataEngine;
}

} // namespace

AEStatementBuilderBase::AEStatementBuilderBase(DSIExtSqlDataEngine* in_dataEngine)
    : m_dataEngine(CheckedStatementEngine(in_dataEngine))
{
}

AEStatementBuilderBase::~AEStatementBuilderBase() = default;

} // namespace SQLEngine
} // namespace Varav
