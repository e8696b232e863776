#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

namespace Varav
{
namespace Support
{

const std::string& POS_INF_STR()
{
    static const std::string s_value("INFINITY");
    return s_value;
}

const std::string& NEG_INF_STR()
{
    static const std::string s_value("-" + POS_INF_STR());
    return s_value;
}

const std::string& NAN_STR()
{
    static const std::string s_value("NaN");
    return s_value;
}

} // namespace Support
} // namespace Varav
