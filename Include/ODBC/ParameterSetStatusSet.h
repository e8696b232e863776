// The outcome of each parameter set of one execution, kept for the processed count and
// written to the application's parameter status array when one is bound.
#ifndef VARAV_ODBC_PARAMETERSETSTATUSSET_H
#define VARAV_ODBC_PARAMETERSETSTATUSSET_H

#include "DSI/Client/DSIParamSetStatus.h"
#include "DSI/Client/IParameterSetStatusSet.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <vector>

namespace Varav
{
namespace ODBC
{

class ParameterSetStatusSet : public DSI::IParameterSetStatusSet
{
public:
    // The sets of the array (SQL_ATTR_PARAMSET_SIZE); the status array may be null. Sets the
    // operation array marks SQL_PARAM_IGNORE stay SQL_PARAM_UNUSED; every other set starts
    // unused too until the data store reports it.
    ParameterSetStatusSet(SQLULEN in_count, SQLUSMALLINT* io_statusArray, const SQLUSMALLINT* in_operations);

    uint32_t GetStatusSetCount() const override { return static_cast<uint32_t>(m_statuses.size()); }
    bool IsEmpty() const override { return m_statuses.empty(); }

    // 1-based set numbers; out of range: ODBCInternalException. An error always wins; a
    // success never hides a warning or an error recorded for the set before.
    DSI::DSIParamSetStatus GetStatus(uint32_t in_setNumber) const override;
    void SetStatus(uint32_t in_setNumber, DSI::DSIParamSetStatus in_status) override;

    // The set whose execution failed: SQL_PARAM_ERROR, and it counts as processed.
    void MarkFailedSet(uint32_t in_setNumber);

    // The sets the data store reached: every entry that is not SQL_PARAM_UNUSED.
    SQLULEN GetProcessedCount() const;

    // The sets not marked SQL_PARAM_IGNORE.
    SQLULEN GetSetsToProcess() const { return m_setsToProcess; }

    // Whether the set is to be run (not marked SQL_PARAM_IGNORE).
    bool IsToProcess(uint32_t in_setNumber) const;

private:
    void Check(uint32_t in_setNumber) const;

    std::vector<DSI::DSIParamSetStatus> m_statuses;
    std::vector<bool> m_isIgnored;
    SQLUSMALLINT* m_statusArray;
    SQLULEN m_setsToProcess = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
