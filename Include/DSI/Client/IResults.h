// The sequence of results one execution of a statement produced.
#ifndef VARAV_DSI_CLIENT_IRESULTS_H
#define VARAV_DSI_CLIENT_IRESULTS_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IResult;

class IResults
{
public:
    virtual ~IResults() {}

    // Null when there is none; owned by the sequence.
    virtual IResult* GetCurrentResult() = 0;

    virtual uint32_t GetResultsCount() = 0;

    // True while the new current result is one of the sequence.
    virtual bool Next() = 0;

    virtual void Reset() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
