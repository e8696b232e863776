// Orders character values of a key column through the collator of the column's collation.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETCHARCELLCOMPARATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETCHARCELLCOMPARATOR_H

#include "DSI/ICollator.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETCharCellComparator : public ICellComparator
{
public:
    // Takes the collator over; a null one is refused (InvalidArgument).
    explicit ETCharCellComparator(Support::AutoPtr<DSI::ICollator> in_collator);

    int32_t Compare(const unsigned char* in_left, uint32_t in_leftLength, const unsigned char* in_right,
                    uint32_t in_rightLength) override;

    // The collator; owned by the comparator.
    DSI::ICollator* GetCollator() const { return m_collator.Get(); }

private:
    Support::AutoPtr<DSI::ICollator> m_collator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
