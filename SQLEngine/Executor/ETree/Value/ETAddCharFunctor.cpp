/*
 * Joins two character values into the result, giving null if either is null. Concatenate works on
 * bytes and is told the size of a code unit, so narrow and wide functors can share it; the call
 * operator here passes 1.
 */
#include "SQLEngine/Executor/ETree/Value/ETAddCharFunctor.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool ETAddCharFunctor::operator()(ETDataRequest& io_result)
{
    Concatenate(*m_left, *m_right, io_result, 1);
    return false;
}

void ETAddCharFunctor::Concatenate(ETDataRequest& in_left, ETDataRequest& in_right, ETDataRequest& io_result,
                                   uint32_t in_unitBytes)
{
    SqlData* left = in_left.GetSqlData();
    SqlData* right = in_right.GetSqlData();
    SqlData* result = io_result.GetSqlData();
    if (left->IsNull() || right->IsNull())
    {
        result->SetNull(true);
        return;
    }
    const unsigned char* leftBytes = static_cast<const unsigned char*>(left->GetBuffer());
    uint32_t leftLength = left->GetLength();
    const uint32_t rightLength = right->GetLength();
    if (leftLength >= in_unitBytes)
    {
        // At most one trailing zero unit is dropped, and only from the left operand: "ab" with a
        // zero byte (3 bytes) joined with "cd" (2 bytes) gives 4 bytes.
        bool terminator = true;
        for (uint32_t i = leftLength - in_unitBytes; i < leftLength; ++i)
        {
            // Every byte of the unit must be zero, since a 2-byte character such as 41 00 can
            // itself end in a zero byte.
            terminator = terminator && (0 == leftBytes[i]);
        }
        if (terminator)
        {
            leftLength -= in_unitBytes;
        }
    }
    // The result's buffer may move as it grows: taken after SetLength.
    result->SetLength(leftLength + rightLength);
    unsigned char* target = static_cast<unsigned char*>(result->GetBuffer());
    if (0 != leftLength)
    {
        std::memcpy(target, leftBytes, leftLength);
    }
    if (0 != rightLength)
    {
        std::memcpy(target + leftLength, right->GetBuffer(), rightLength);
    }
}

} // namespace SQLEngine
} // namespace Varav
