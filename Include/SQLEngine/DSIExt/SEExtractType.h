// The field EXTRACT returns, from its keyword (YEAR to SECOND); SE_EXTRACT_UNKNOWN stands for a
// keyword that is none of them.
#ifndef VARAV_SQLENGINE_DSIEXT_SEEXTRACTTYPE_H
#define VARAV_SQLENGINE_DSIEXT_SEEXTRACTTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum SEExtractType
{
    SE_EXTRACT_YEAR = 0,
    SE_EXTRACT_MONTH = 1,
    SE_EXTRACT_DAY = 2,
    SE_EXTRACT_HOUR = 3,
    SE_EXTRACT_MINUTE = 4,
    SE_EXTRACT_SECOND = 5,
    SE_EXTRACT_UNKNOWN = 6
};

} // namespace SQLEngine
} // namespace Varav

#endif
