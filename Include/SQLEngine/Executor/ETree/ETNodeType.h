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
    ET_NT_PARAMETER = 30
};

} // namespace SQLEngine
} // namespace Varav

#endif
