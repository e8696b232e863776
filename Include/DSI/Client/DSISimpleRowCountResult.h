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
    static const uint32_t UNKNOWN_ROW_COUNT = 0xFFFFFFFF;

    explicit DSISimpleRowCountResult(uint32_t in_rowCount) : m_rowCount(in_rowCount) {}

    bool HasRowCount() override { return UNKNOWN_ROW_COUNT != m_rowCount; }

    uint32_t GetRowCount() override { return m_rowCount; }

    virtual void SetRowCount(uint32_t in_rowCount) { m_rowCount = in_rowCount; }

private:
    uint32_t m_rowCount;
};

} // namespace DSI
} // namespace Varav

#endif
