// Orders binary values byte by byte as unsigned bytes; of two values where one is a prefix of
// the other the shorter sorts first.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETBINARYCELLCOMPARATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETBINARYCELLCOMPARATOR_H

#include "SQLEngine/Executor/ETree/ICellComparator.h"

namespace Varav
{
namespace SQLEngine
{

class ETBinaryCellComparator : public ICellComparator
{
public:
    ETBinaryCellComparator() {}

    int32_t Compare(const unsigned char* in_left, uint32_t in_leftLength, const unsigned char* in_right,
                    uint32_t in_rightLength) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
