// The scope of one direct ODBC call as a data-store event handler sees it: the entry point
// sends the begin event with the data-store object it works on, and the scope's end sends the
// end event with the function id. No handler is installed today; the scope costs a pointer
// test.
#ifndef VARAV_ODBC_EVENTHANDLERHELPER_H
#define VARAV_ODBC_EVENTHANDLERHELPER_H

#include <cstdint>

namespace Varav
{
namespace ODBC
{

// Called with an event code and a pointer (the data-store object, or the function id).
typedef void (*DSIEventHandler)(int32_t in_eventCode, void* in_argument);

class EventHandlerHelper
{
public:
    static constexpr int32_t EVENT_ENVIRONMENT = 2;
    static constexpr int32_t EVENT_CONNECTION = 3;
    static constexpr int32_t EVENT_STATEMENT = 4;
    static constexpr int32_t EVENT_FUNCTION_END = 5;

    EventHandlerHelper(uint32_t in_functionId, DSIEventHandler in_handler)
        : m_functionId(in_functionId), m_handler(in_handler), m_isEntered(false)
    {
    }

    // Sends the end event when the call was entered; a failing handler is logged, never thrown.
    ~EventHandlerHelper();

    EventHandlerHelper(const EventHandlerHelper&) = delete;
    EventHandlerHelper& operator=(const EventHandlerHelper&) = delete;

    // Sends the begin event (when a handler is set) and marks the call entered.
    void Enter(int32_t in_eventCode, void* in_object);

private:
    uint32_t m_functionId;
    DSIEventHandler m_handler;
    bool m_isEntered;
};

} // namespace ODBC
} // namespace Varav

#endif
