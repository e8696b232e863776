// Makes the engine's temporary indexes.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETTEMPORARYINDEXFACTORY_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETTEMPORARYINDEXFACTORY_H

#include "SQLEngine/TemporaryTable/Indexes/ITemporaryIndex.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETTemporaryIndexFactory
{
public:
    // A new, empty B+tree index.
    static Support::AutoPtr<ITemporaryIndex> CreateIndexImpl();

private:
    ETTemporaryIndexFactory() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
