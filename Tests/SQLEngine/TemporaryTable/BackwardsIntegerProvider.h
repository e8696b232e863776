// A data engine with its own order for INTEGER columns (largest first) and the built-in order
// for every other type: what the key-set and index-comparator tests check a custom comparator with.
#ifndef VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_BACKWARDSINTEGERPROVIDER_H
#define VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_BACKWARDSINTEGERPROVIDER_H

#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/ICellComparatorFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstdint>
#include <cstring>

namespace Varav
{
namespace Tests
{

// Orders integers backwards: a data engine's own order.
class BackwardsComparator : public SQLEngine::ICellComparator
{
public:
    int32_t Compare(const unsigned char* in_left, uint32_t, const unsigned char* in_right, uint32_t) override
    {
        int32_t left = 0;
        int32_t right = 0;
        std::memcpy(&left, in_left, sizeof(left));
        std::memcpy(&right, in_right, sizeof(right));
        return (left < right) ? 1 : ((right < left) ? -1 : 0);
    }
};

class BackwardsIntegers : public SQLEngine::ICellComparatorFactory
{
public:
    Support::AutoPtr<SQLEngine::ICellComparator>
    MakeNewCellComparator(Support::SqlTypeMetadata* in_type) override
    {
        return Support::AutoPtr<SQLEngine::ICellComparator>(
            (SQL_INTEGER == in_type->GetSqlType()) ? new BackwardsComparator() : nullptr);
    }
};

class BackwardsProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    BackwardsProvider()
    {
        SetCellComparatorFactory(
            Support::AutoPtr<SQLEngine::ICellComparatorFactory>(new BackwardsIntegers()));
    }
};

} // namespace Tests
} // namespace Varav

#endif
