// Walks the resident blocks of a round-robin swap assistant as they stood when it was made.
#ifndef VARAV_DSI_ROUNDROBINBLOCKITERATOR_H
#define VARAV_DSI_ROUNDROBINBLOCKITERATOR_H

#include "DSI/IResidentBlockIterator.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class RoundRobinBlockIterator : public IResidentBlockIterator
{
public:
    RoundRobinBlockIterator(std::vector<RowBlock*>::const_iterator in_begin,
                            std::vector<RowBlock*>::const_iterator in_end)
        : m_position(in_begin), m_end(in_end)
    {
    }

    virtual bool HasMore() override { return m_position != m_end; }

    // Throws InvalidOperationException past the end.
    virtual RowBlock* Next() override;

private:
    std::vector<RowBlock*>::const_iterator m_position;
    std::vector<RowBlock*>::const_iterator m_end;
};

} // namespace DSI
} // namespace Varav

#endif
