// Orders character values of an index key through the collator of the column's collation; the
// engine's collators already ignore trailing blanks, so it compares as ETCharCellComparator
// does and differs only in where it is used.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETTRIMCHARCELLCOMPARATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETTRIMCHARCELLCOMPARATOR_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

namespace Varav
{
namespace SQLEngine
{

class ETTrimCharCellComparator : public ICellComparator
{
public:
    // Takes the collator over; a null one is refused (InvalidArgument). The encoding is the
    // collator's and is not kept.
    ETTrimCharCellComparator(Support::AutoPtr<DSI::ICollator> in_collator, Support::EncodingType in_encoding);

    int32_t Compare(const unsigned char* in_left, uint32_t in_leftLength, const unsigned char* in_right,
                    uint32_t in_rightLength) override;

private:
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
