// Texts shared by the type and conversion code: the special floating-point values and the
// literal pieces of type descriptions. Each is built on its first use, so code that runs
// while the library is being loaded may use them as well.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERCONSTANTS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERCONSTANTS_H

#include <string>

namespace Varav
{
namespace Support
{

// Special floating-point values: "INFINITY", "-INFINITY" and "NaN".
const std::string& POS_INF_STR();
const std::string& NEG_INF_STR();
const std::string& NAN_STR();

} // namespace Support
} // namespace Varav

#endif
