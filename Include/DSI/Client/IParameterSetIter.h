// Walks the parameter sets of one execution. The input walk fills each set's input values
// from the application's buffers; the output walk, when it moves on from a set, writes that
// set's output values back to the application.
#ifndef VARAV_DSI_CLIENT_IPARAMETERSETITER_H
#define VARAV_DSI_CLIENT_IPARAMETERSETITER_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IParameterSet;

class IParameterSetIter
{
public:
    virtual ~IParameterSetIter() {}

    // Moves to the next set to run (sets the application ignores are passed over); false when
    // none is left. The output walk writes the set it leaves first.
    virtual bool Next() = 0;

    // The current set's parameters, owned by the iterator.
    virtual IParameterSet* GetParameterSet() = 0;

    // The current set's number, from 1; 0 before the first Next.
    virtual uint32_t GetParameterSetIndex() = 0;

    // How many sets the walk yields.
    virtual uint32_t GetParameterSetCount() = 0;

    // True when the direction has no parameter.
    virtual bool IsEmpty() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
