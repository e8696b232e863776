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

// An execution-tree node may skip its per-row check when the nearest check above it is at most
// SE_STACK_COVERED_RUN levels up (ETStackCoverage). So every check also makes room for
// SE_STACK_COVERED_LEVELS levels of at most SE_STACK_LEVEL_BYTES each beside the reserve: the
// largest frame of a node's per-row call is a few hundred bytes, and the run is half the levels,
// so that a node called by another than its parent still stays within them.
const size_t SE_STACK_LEVEL_BYTES = 1024;
const size_t SE_STACK_COVERED_LEVELS = 16;
const size_t SE_STACK_COVERED_RUN = SE_STACK_COVERED_LEVELS / 2;
const size_t SE_STACK_COVERED_BYTES = SE_STACK_COVERED_LEVELS * SE_STACK_LEVEL_BYTES;

// Whether the calling thread has more than SE_STACK_RESERVE of stack below the caller's frame
// (true when the stack's bounds cannot be learnt).
bool SEHasStackLeft();

// Throws SESqlEngineException "StatementNestedTooDeeply" (42000) when SEHasStackLeft is false.
void SECheckStackLeft();

// The check of the execution tree's nodes: like SECheckStackLeft, with SE_STACK_COVERED_BYTES
// more for the nodes below that skip their own check.
void SECheckRowStackLeft();

} // namespace SQLEngine
} // namespace Varav

#endif
