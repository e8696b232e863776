// The concatenation (+) of two wide character values: one terminating all-zero code unit of the
// left value (in its encoding) is dropped, the right value is kept whole; NULL on either side
// gives NULL.
// The result is exactly as long as both parts: nothing is truncated to a declared length.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETADDWCHARFUNCTOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETADDWCHARFUNCTOR_H

namespace Varav
{
namespace SQLEngine
{

class ETDataRequest;

class ETAddWCharFunctor
{
public:
    // The node's operand requests, which outlive the functor.
    ETAddWCharFunctor(ETDataRequest& in_left, ETDataRequest& in_right) : m_left(&in_left), m_right(&in_right)
    {
    }

    // Writes the result into the request's value; the caller has cleared its NULL flag.
    // Always false: the result comes whole.
    bool operator()(ETDataRequest& io_result);

private:
    ETDataRequest* m_left;
    ETDataRequest* m_right;
};

} // namespace SQLEngine
} // namespace Varav

#endif
