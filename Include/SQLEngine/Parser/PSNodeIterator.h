// A forward iterator over the children of one node; the child count is asked anew on every step,
// so a child appended during a walk is returned too.
#ifndef VARAV_SQLENGINE_PARSER_PSNODEITERATOR_H
#define VARAV_SQLENGINE_PARSER_PSNODEITERATOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;

class PSNodeIterator
{
public:
    // A null node throws.
    explicit PSNodeIterator(PSParseNode* in_node);

    bool HasMore() const;

    // The next child; throws when none is left.
    PSParseNode* GetNext();

private:
    uint32_t m_position;
    PSParseNode* m_node;
};

} // namespace SQLEngine
} // namespace Varav

#endif
