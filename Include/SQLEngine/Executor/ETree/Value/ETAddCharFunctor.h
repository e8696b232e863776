// The concatenation (+) of two narrow character values: one terminating zero byte of the left
// value is dropped, the right value is kept whole; NULL on either side gives NULL.
// The result is exactly as long as both parts: nothing is truncated to a declared length.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETADDCHARFUNCTOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETADDCHARFUNCTOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETDataRequest;

class ETAddCharFunctor
{
public:
    // The node's operand requests, which outlive the functor.
    ETAddCharFunctor(ETDataRequest& in_left, ETDataRequest& in_right) : m_left(&in_left), m_right(&in_right)
    {
    }

    // Writes the result into the request's value; the caller has cleared its NULL flag.
    // Always false: the result comes whole.
    bool operator()(ETDataRequest& io_result);

    // The concatenation for any character width: drops the left value's last in_unitBytes bytes
    // when they are all zero. Also used for wide characters.
    static void Concatenate(ETDataRequest& in_left, ETDataRequest& in_right, ETDataRequest& io_result,
                            uint32_t in_unitBytes);

private:
    ETDataRequest* m_left;
    ETDataRequest* m_right;
};

} // namespace SQLEngine
} // namespace Varav

#endif
