/*
 * Creates the ordered index for temporary tables, a B+ tree, behind the general index interface.
 */
#include "SQLEngine/TemporaryTable/Indexes/ETTemporaryIndexFactory.h"

#include "SQLEngine/TemporaryTable/Indexes/ETBPlusTreeIndex.h"

namespace Varav
{
namespace SQLEngine
{

Support::AutoPtr<ITemporaryIndex> ETTemporaryIndexFactory::CreateIndexImpl()
{
    return Support::AutoPtr<ITemporaryIndex>(new ETBPlusTreeIndex());
}

} // namespace SQLEngine
} // namespace Varav
