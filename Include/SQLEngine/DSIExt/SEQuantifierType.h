// The quantifier of a quantified comparison (x > ALL (...), x = ANY (...)), by fixed number.
#ifndef VARAV_SQLENGINE_SEQUANTIFIERTYPE_H
#define VARAV_SQLENGINE_SEQUANTIFIERTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum SEQuantifierType
{
    SE_QUANT_ALL = 0,
    SE_QUANT_ANY = 1
};

} // namespace SQLEngine
} // namespace Varav

#endif
