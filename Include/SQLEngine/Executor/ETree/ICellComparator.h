// Orders two values of one column type, given as their bytes: negative, 0 or positive as the
// first sorts before, with or after the second.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ICELLCOMPARATOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ICELLCOMPARATOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ICellComparator
{
public:
    virtual ~ICellComparator() {}

    virtual int32_t Compare(const unsigned char* in_first, uint32_t in_firstLength,
                            const unsigned char* in_second, uint32_t in_secondLength) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
