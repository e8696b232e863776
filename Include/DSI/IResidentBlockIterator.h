// Walks the blocks a swap assistant keeps in memory, in its order.
#ifndef VARAV_DSI_IRESIDENTBLOCKITERATOR_H
#define VARAV_DSI_IRESIDENTBLOCKITERATOR_H

namespace Varav
{
namespace DSI
{

class RowBlock;

class IResidentBlockIterator
{
public:
    virtual ~IResidentBlockIterator() {}

    virtual bool HasMore() = 0;
    virtual RowBlock* Next() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
