// The user name and password of one connection.
#ifndef VARAV_DRIVERSUPPORT_DSUIDPWDSETTINGS_H
#define VARAV_DRIVERSUPPORT_DSUIDPWDSETTINGS_H

#include <string>

namespace Varav
{
namespace DriverSupport
{

struct DSUidPwdSettings
{
    std::string m_userName;
    std::string m_password;
};

} // namespace DriverSupport
} // namespace Varav

#endif
