// The ready-made row-count result: just the number of rows, all bits set when unknown.
#ifndef VARAV_DSI_CLIENT_DSISIMPLEROWCOUNTRESULT_H
#define VARAV_DSI_CLIENT_DSISIMPLEROWCOUNTRESULT_H

#include "DSI/Client/DSIRowCountResult.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class DSISimpleRowCountResult : public DSIRowCountResult
{
public:
    static const uint64_t UNKNOWN_ROW_COUNT = UINT64_MAX;

    explicit DSISimpleRowCountResult(uint64_t in_rowCount) : m_rowCount(in_rowCount) {}

    bool HasRowCount() override { return UNKNOWN_ROW_COUNT != m_rowCount; }

    uint64_t GetRowCount() override { return m_rowCount; }

    virtual void SetRowCount(uint64_t in_rowCount) { m_rowCount = in_rowCount; }

private:
    uint64_t m_rowCount;
};

} // namespace DSI
} // namespace Varav

#endif
