// The bytes a value holds of its own, for tests that bound what reading a row keeps.
#ifndef VARAV_TESTS_VIDOVEV_HELDBYTES_H
#define VARAV_TESTS_VIDOVEV_HELDBYTES_H

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <cstddef>

namespace VaravTest
{

// What the value's own array can take; none for a value that points at someone else's bytes,
// or one of a fixed size.
inline size_t HeldBy(Varav::Support::SqlData& in_data)
{
    const Varav::Support::SqlVarLengthOwnedType* owned =
        dynamic_cast<const Varav::Support::SqlVarLengthOwnedType*>(&in_data);
    return (nullptr == owned) ? 0 : owned->GetCapacity();
}

} // namespace VaravTest

#endif
