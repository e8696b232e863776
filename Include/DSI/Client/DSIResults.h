// The owning sequence of the results of one execution, as query executors fill it.
#ifndef VARAV_DSI_CLIENT_DSIRESULTS_H
#define VARAV_DSI_CLIENT_DSIRESULTS_H

#include "DSI/Client/IResults.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIResults : public IResults
{
public:
    DSIResults();

    explicit DSIResults(uint32_t in_capacity);

    // Takes the results over in their order and leaves io_results empty.
    explicit DSIResults(std::vector<IResult*>& io_results);

    virtual ~DSIResults();

    // Takes ownership; a result that cannot be stored is destroyed before the failure passes on.
    void AddResult(IResult* in_result);

    // Releases the pointer once it is stored; on a failure the AutoPtr still owns the result.
    void AddResult(Support::AutoPtr<IResult>& io_result);

    // Takes all of them over in their order and leaves io_results empty.
    void AddResults(std::vector<IResult*>& io_results);

    // Destroys the result at the index; an index past the end does nothing. The current
    // index stays where it was.
    void EraseResult(uint32_t in_index);

    void Clear();

    IResult* GetCurrentResult() override;
    uint32_t GetResultsCount() override;
    bool Next() override;
    void Reset() override;

    DSIResults(const DSIResults&) = delete;
    DSIResults& operator=(const DSIResults&) = delete;

private:
    std::vector<IResult*> m_results;
    uint32_t m_currentIndex;
};

} // namespace DSI
} // namespace Varav

#endif
