// A result set that only describes: it has columns and no rows. Statements are described by it
// between prepare and their first execution.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETMETADATARESULTSET_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETMETADATARESULTSET_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETMetadataResultSet : public DSI::DSISimpleResultSet
{
public:
    // Takes the columns over; a null list is refused (InvalidArgument).
    explicit ETMetadataResultSet(Support::AutoPtr<DSI::DSIResultSetColumns> in_columns);

    ~ETMetadataResultSet() override;

    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override;

    // There is no row to read from: InvalidOperation.
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;

protected:
    void DoCloseCursor() override {}
    bool MoveToNextRow() override { return false; }

private:
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
