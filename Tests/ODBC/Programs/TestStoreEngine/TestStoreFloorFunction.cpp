/*
 * Supplies the one-operand aggregate base with a name and a fixed result type.
 */
#include "TestStoreFloorFunction.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

// Initialised from a literal, so it is set before any dynamic initialisation could construct the
// aggregate.
const wchar_t* const TestStoreFloorFunction::NAME = L"FLOOR";

TestStoreFloorFunction::TestStoreFloorFunction(SESetQuantifier in_quantifier)
    : TestStoreOneOperandAggregate(NAME, in_quantifier)
{
}

TestStoreFloorFunction::~TestStoreFloorFunction() {}

int16_t TestStoreFloorFunction::OutputTypeFor(const SqlTypeMetadata*) const
{
    return SQL_DOUBLE;
}

} // namespace TestStore
} // namespace Varav
