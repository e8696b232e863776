// A call's hold on the object behind its handle, from the lookup to the return. While a call
// holds it the object stays registered and alive: a free that meets another call inside the
// object waits for it or refuses (HY010), and an object on its way out (retired) is found by
// no call.
#ifndef VARAV_ODBC_HANDLECALL_H
#define VARAV_ODBC_HANDLECALL_H

#include <sql.h>

#include <cstdint>

namespace Varav
{
namespace ODBC
{

class Connection;
class Descriptor;
class DiagManager;
class Environment;
class Statement;

class HandleCall
{
public:
    // Holds nothing until Enter.
    HandleCall() = default;

    // Enters at once (see Enter).
    HandleCall(SQLSMALLINT in_handleType, SQLHANDLE in_handle) { Enter(in_handleType, in_handle); }

    // Leaves the object held.
    ~HandleCall() { Leave(); }

    HandleCall(const HandleCall&) = delete;
    HandleCall& operator=(const HandleCall&) = delete;

    // Finds the registered, live object of the handle of that kind among the started driver's
    // objects and holds it (after leaving the one held before); false when there is none.
    bool Enter(SQLSMALLINT in_handleType, SQLHANDLE in_handle);

    // Lets the object go; nothing when none is held.
    void Leave();

    // The object held when it is of that kind, else null.
    Environment* GetEnvironment() const;
    Connection* GetConnection() const;
    Statement* GetStatement() const;
    Descriptor* GetDescriptor() const;

    // The diagnostics of the object held, or null.
    DiagManager* GetDiagManager() const;

    // Whether this call has been the only one inside the object held since it entered: no other
    // call was inside then and none has entered since (false when nothing is held). The object's
    // map lock, held around the question, keeps the answer true while the caller acts on it.
    bool HasBeenAlone() const;

    // The call's number among the calls that entered the object held, which grows in the order
    // they entered (0 when nothing is held): of two calls inside one object, the one with the
    // smaller number was made first.
    uint64_t GetEntry() const { return (nullptr == m_object) ? 0 : m_entry; }

private:
    // Which map the object was found in.
    enum Kind
    {
        KIND_NONE,
        KIND_ENVIRONMENT,
        KIND_CONNECTION,
        KIND_STATEMENT,
        KIND_APP_DESCRIPTOR,
        KIND_IMPL_DESCRIPTOR
    };

    Kind m_kind = KIND_NONE;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
    void* m_object = nullptr;
    uint64_t m_serial = 0;
    // The call's number among those that entered the object, when it entered alone; else 0.
    uint64_t m_alone = 0;
    // The call's number among those that entered the object.
    uint64_t m_entry = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
