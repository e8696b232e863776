// The value of an integer cell as decimal text, read in the width and sign of its type: what an
// application would read, for tests that compare it with what the server sent.
#ifndef VARAV_TESTS_VIDOVEV_INTEGERCELLTEXT_H
#define VARAV_TESTS_VIDOVEV_INTEGERCELLTEXT_H

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace VaravTest
{

template <typename Signed, typename Unsigned>
std::string IntegerText(const void* in_buffer, bool in_isUnsigned)
{
    Unsigned bits = 0;
    memcpy(&bits, in_buffer, sizeof(bits));
    Signed value = 0;
    memcpy(&value, &bits, sizeof(value));
    return in_isUnsigned ? std::to_string(static_cast<uint64_t>(bits))
                         : std::to_string(static_cast<int64_t>(value));
}

inline std::string IntegerCellText(Varav::Support::SqlData& in_data)
{
    const bool isUnsigned = in_data.GetMetadata()->IsUnsigned();
    switch (in_data.GetMetadata()->GetSqlType())
    {
    case SQL_TINYINT:
        return IntegerText<int8_t, uint8_t>(in_data.GetBuffer(), isUnsigned);
    case SQL_SMALLINT:
        return IntegerText<int16_t, uint16_t>(in_data.GetBuffer(), isUnsigned);
    case SQL_INTEGER:
        return IntegerText<int32_t, uint32_t>(in_data.GetBuffer(), isUnsigned);
    default:
        return IntegerText<int64_t, uint64_t>(in_data.GetBuffer(), isUnsigned);
    }
}

} // namespace VaravTest

#endif
