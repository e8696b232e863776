/*
 * Supplies the name and the output type of the PRODUCT aggregate, and leaves metadata updates and
 * the set quantifier to its base class.
 */
#include "TestStoreProductFunction.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

const wchar_t* const TestStoreProductFunction::NAME = L"PRODUCT";

TestStoreProductFunction::TestStoreProductFunction(SESetQuantifier in_quantifier)
    : TestStoreOneOperandAggregate(NAME, in_quantifier)
{
}

TestStoreProductFunction::~TestStoreProductFunction() {}

int16_t TestStoreProductFunction::OutputTypeFor(const SqlTypeMetadata* in_operand) const
{
    // The null test must come first, as the operand's type may still be unknown. SQL_BIT is tested
    // separately from IsIntegerType so that it gives BIGINT too.
    return ((nullptr != in_operand) && (in_operand->IsIntegerType() || (SQL_BIT == in_operand->GetSqlType())))
               ? static_cast<int16_t>(SQL_BIGINT)
               : static_cast<int16_t>(SQL_DOUBLE);
}

} // namespace TestStore
} // namespace Varav
