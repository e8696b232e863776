// Whether a set function reads every value of its group or each distinct value once.
#ifndef VARAV_SQLENGINE_DSIEXT_SESETQUANTIFIER_H
#define VARAV_SQLENGINE_DSIEXT_SESETQUANTIFIER_H

namespace Varav
{
namespace SQLEngine
{

// 0 ALL, 1 DISTINCT.
enum SESetQuantifier
{
    SE_SET_QUANTIFIER_ALL = 0,
    SE_SET_QUANTIFIER_DISTINCT = 1
};

} // namespace SQLEngine
} // namespace Varav

#endif
