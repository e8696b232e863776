// A description of one connection setting that a data store may publish; neither the base
// connection nor the Vidovev connection fills any.
#ifndef VARAV_DSI_CONNECTIONSETTINGINFO_H
#define VARAV_DSI_CONNECTIONSETTINGINFO_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace DSI
{

struct ConnectionSettingInfo
{
    Support::varav_wstring m_name;
    Support::varav_wstring m_description;
};

} // namespace DSI
} // namespace Varav

#endif
