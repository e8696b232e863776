/*
 * Makes no comparator for any type; the caller receives an empty pointer and has to test it.
 */
#include "SQLEngine/DSIExt/DSIExtCellComparatorFactory.h"

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;

AutoPtr<ICellComparator> DSIExtCellComparatorFactory::MakeNewCellComparator(SqlTypeMetadata*)
{
    return AutoPtr<ICellComparator>();
}
