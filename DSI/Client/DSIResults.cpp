/*
 * Holds a list of results in order, owns them, and tracks which one is current. Results handed in
 * belong to the list and are deleted by EraseResult, Clear or the destructor. An m_currentIndex at
 * or past the end means there is no current result.
 */
#include "DSI/Client/DSIResults.h"

#include "DSI/Client/IResult.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

DSIResults::DSIResults() : m_currentIndex(0) {}

DSIResults::DSIResults(uint32_t in_capacity) : m_currentIndex(0)
{
    m_results.reserve(in_capacity);
}

// Swapping takes the pointers over without copying them, and the caller's vector ends up empty.
DSIResults::DSIResults(std::vector<IResult*>& io_results) : m_currentIndex(0)
{
    m_results.swap(io_results);
    io_results.clear();
}

DSIResults::~DSIResults()
{
    for (IResult* result : m_results)
    {
        delete result;
    }
}

void DSIResults::AddResult(IResult* in_result)
{
    // Guards the result while push_back may throw; it is detached only once the list holds it.
    AutoPtr<IResult> result(in_result);
    m_results.push_back(result.Get());
    result.Detach();
}

// If push_back throws, io_result still owns the result.
void DSIResults::AddResult(AutoPtr<IResult>& io_result)
{
    m_results.push_back(io_result.Get());
    io_result.Detach();
}

void DSIResults::AddResults(std::vector<IResult*>& io_results)
{
    // Room for all first, so that taking them over cannot fail half-way.
    m_results.reserve(m_results.size() + io_results.size());
    m_results.insert(m_results.end(), io_results.begin(), io_results.end());
    io_results.clear();
}

void DSIResults::EraseResult(uint32_t in_index)
{
    if (in_index >= m_results.size())
    {
        return;
    }
    IResult* result = m_results[in_index];
    m_results.erase(m_results.begin() + in_index);
    delete result;
}

void DSIResults::Clear()
{
    for (IResult* result : m_results)
    {
        delete result;
    }
    m_results.clear();
    m_currentIndex = 0;
}

IResult* DSIResults::GetCurrentResult()
{
    return (m_currentIndex < m_results.size()) ? m_results[m_currentIndex] : nullptr;
}

uint32_t DSIResults::GetResultsCount()
{
    return static_cast<uint32_t>(m_results.size());
}

// With two results, the first call moves to index 1 and returns true, the second moves to 2 and
// returns false, and later calls stay there.
bool DSIResults::Next()
{
    if (m_currentIndex >= m_results.size())
    {
        return false;
    }
    ++m_currentIndex;
    return m_currentIndex != m_results.size();
}

void DSIResults::Reset()
{
    m_currentIndex = 0;
}

} // namespace DSI
} // namespace Varav
