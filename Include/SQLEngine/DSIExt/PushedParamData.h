// One piece of parameter data that the application sent at execution time.
#ifndef VARAV_SQLENGINE_DSIEXT_PUSHEDPARAMDATA_H
#define VARAV_SQLENGINE_DSIEXT_PUSHEDPARAMDATA_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct PushedParamData
{
    int16_t m_sqlType;
    uint32_t m_length;
    // Allocated with new[]; the parameter cache frees it. May be null.
    uint8_t* m_data;
};

} // namespace SQLEngine
} // namespace Varav

#endif
