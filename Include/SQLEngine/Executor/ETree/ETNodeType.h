// The kinds of execution-tree nodes that other parts of the engine tell apart by number.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODETYPE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODETYPE_H

namespace Varav
{
namespace SQLEngine
{

enum ETNodeType
{
    ET_NT_CONVERT = 19,
    ET_NT_PARAMETER = 30,
    ET_NT_FULL_OUTER_JOIN = 47,
    ET_NT_INDEXED_LEFT_OUTER_JOIN = 50,
    ET_NT_INDEXED_RESULT = 51,
    ET_NT_INDEXED_RIGHT_OUTER_JOIN = 53,
    ET_NT_LEFT_OUTER_JOIN = 55,
    ET_NT_RIGHT_OUTER_JOIN = 58
};

} // namespace SQLEngine
} // namespace Varav

#endif
