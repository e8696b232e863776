/*
 * Joins several result lists into one sequence: a cursor stays on a list until it has no further
 * result, then goes to the next list that has a current one.
 */
#include "SQLEngine/Executor/ETree/ETResults.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETResults::ETResults() : m_current(0) {}

ETResults::~ETResults() {}

void ETResults::AddResults(AutoPtr<DSI::IResults> in_results)
{
    if (in_results.IsNull())
    {
        SETHROW_INVALID_ARG_IN("Executor/ETree/ETResults");
    }
    m_results.TakeOwnership(in_results);
}

void ETResults::Clear()
{
    m_results.DeleteClear();
    // A stale index would pass over lists added later.
    m_current = 0;
}

void ETResults::SkipEmptyLists()
{
    while ((m_current < m_results.size()) && (nullptr == m_results[m_current]->GetCurrentResult()))
    {
        ++m_current;
    }
}

DSI::IResult* ETResults::GetCurrentResult()
{
    SkipEmptyLists();
    return (m_current < m_results.size()) ? m_results[m_current]->GetCurrentResult() : nullptr;
}

uint32_t ETResults::GetResultsCount()
{
    uint64_t count = 0;
    for (DSI::IResults* results : m_results)
    {
        count += results->GetResultsCount();
    }
    // Two lists of 3000000000 results sum to 6000000000, reported as 4294967295 instead of
    // wrapping.
    return (count > UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(count);
}

bool ETResults::Next()
{
    SkipEmptyLists();
    if (m_current >= m_results.size())
    {
        return false;
    }
    if (m_results[m_current]->Next())
    {
        return true;
    }
    // The list moved to is not advanced: its own current result is the next one to read.
    ++m_current;
    SkipEmptyLists();
    return m_current < m_results.size();
}

void ETResults::Reset()
{
    // Lists already read through are rewound too, or SkipEmptyLists could pass over them again.
    for (DSI::IResults* results : m_results)
    {
        results->Reset();
    }
    m_current = 0;
}

} // namespace SQLEngine
} // namespace Varav
