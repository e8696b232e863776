// A data engine's own ordering of the values of a column type; a null answer leaves the
// engine's comparator for the type in place.
#ifndef VARAV_SQLENGINE_DSIEXT_ICELLCOMPARATORFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_ICELLCOMPARATORFACTORY_H

#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

class ICellComparatorFactory
{
public:
    virtual ~ICellComparatorFactory() {}

    virtual Support::AutoPtr<ICellComparator> MakeNewCellComparator(Support::SqlTypeMetadata* in_type) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
