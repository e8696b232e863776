// The engine's guard for code that recurses along a tree. A statement can nest deeper than a
// host application's thread stack allows; a recursive step that finds too little stack left
// refuses the statement instead of overflowing.
#ifndef VARAV_SQLENGINE_SESTACKCHECK_H
#define VARAV_SQLENGINE_SESTACKCHECK_H

#include <cstddef>

namespace Varav
{
namespace SQLEngine
{

// The stack that a recursive step leaves for whatever it calls (logging, allocation, message
// formatting) once it refuses.
const size_t SE_STACK_RESERVE = 64 * 1024;

// Whether the calling thread has more than SE_STACK_RESERVE of stack below the caller's frame
// (true when the stack's bounds cannot be learnt).
bool SEHasStackLeft();

// Throws SESqlEngineException "StatementNestedTooDeeply" (42000) when SEHasStackLeft is false.
void SECheckStackLeft();

} // namespace SQLEngine
} // namespace Varav

#endif
