#pragma once

#include <cstdint>

namespace Varav
{
namespace Support
{

// Levels are the values of the "LogLevel" setting and compare numerically: a logger at
// level L writes every call whose level lies between LOG_FATAL and L.
enum LogLevel : int32_t
{
    LOG_OFF = 0,
    LOG_FATAL = 1,
    LOG_ERROR = 2,
    LOG_WARNING = 3,
    LOG_INFO = 4,
    LOG_DEBUG = 5,
    LOG_TRACE = 6
};

} // namespace Support
} // namespace Varav
