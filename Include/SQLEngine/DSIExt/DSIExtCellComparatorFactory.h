// The cell comparator factory of the framework: no ordering of its own.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCELLCOMPARATORFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCELLCOMPARATORFACTORY_H

#include "SQLEngine/DSIExt/ICellComparatorFactory.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtCellComparatorFactory : public ICellComparatorFactory
{
public:
    Support::AutoPtr<ICellComparator> MakeNewCellComparator(Support::SqlTypeMetadata* in_type) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
