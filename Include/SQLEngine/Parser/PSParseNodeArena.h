// The memory of the nodes the parser makes for one statement: handed out in turn from blocks
// that grow as the statement does, and given back all at once when the arena goes. A long
// statement makes a node per token, so this spares the heap one allocation and one release per
// node. The owner of the tree (the tree builder, then the root) keeps the arena for as long as
// any of its nodes can live; a node deleted earlier only leaves its place unused.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSENODEARENA_H
#define VARAV_SQLENGINE_PARSER_PSPARSENODEARENA_H

#include <cstddef>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSParseNodeArena
{
public:
    PSParseNodeArena();
    ~PSParseNodeArena();

    PSParseNodeArena(const PSParseNodeArena&) = delete;
    PSParseNodeArena& operator=(const PSParseNodeArena&) = delete;

    // in_size bytes aligned for any object; throws std::bad_alloc.
    void* Allocate(std::size_t in_size);

private:
    std::vector<char*> m_blocks;
    char* m_free;
    std::size_t m_left;
    std::size_t m_nextBlockSize;
};

} // namespace SQLEngine
} // namespace Varav

#endif
