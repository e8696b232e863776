// The results of the statements of one prepared text as one sequence: it owns one result
// list per statement and walks their results in order, as if they were one list.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTS_H

#include "DSI/Client/IResults.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETResults : public DSI::IResults
{
public:
    ETResults();

    ~ETResults() override;

    // Takes the list over and appends it; a null list is refused (InvalidArgument).
    void AddResults(Support::AutoPtr<DSI::IResults> in_results);

    // Destroys every list.
    void Clear();

    // The current result of the list being walked; null when the walk is past the end or
    // there is no result.
    DSI::IResult* GetCurrentResult() override;

    // The sum of the lists' counts.
    uint32_t GetResultsCount() override;

    // Moves to the next result of the current list, else to the first of the next list that
    // has one.
    bool Next() override;

    // Back to the first result of the first list; every list is reset.
    void Reset() override;

    ETResults(const ETResults&) = delete;
    ETResults& operator=(const ETResults&) = delete;

private:
    // From the current list on, stops at the first list with a current result.
    void SkipEmptyLists();

    Support::AutoVector<DSI::IResults> m_results;
    size_t m_current;
};

} // namespace SQLEngine
} // namespace Varav

#endif
