// The three-valued result of SQL logic: true, false, or unknown when a NULL decides it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETBOOLEAN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETBOOLEAN_H

namespace Varav
{
namespace SQLEngine
{

enum ETBoolean
{
    ET_FALSE = 0,
    ET_TRUE = 1,
    ET_UNKNOWN = 2
};

} // namespace SQLEngine
} // namespace Varav

#endif
