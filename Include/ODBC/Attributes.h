// The common base of the environment, connection and statement attribute objects: the values
// the ODBC layer keeps itself, keyed by attribute number and owned; the listeners told of every
// change; and the conversions between an application's pointer-and-length form of a value and
// the typed values the driver stores.
#ifndef VARAV_ODBC_ATTRIBUTES_H
#define VARAV_ODBC_ATTRIBUTES_H

#include "ODBC/IAttributeChangedListener.h"
#include "Support/AttributeData.h"
#include "Support/AutoValueMap.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <vector>

namespace Varav
{
namespace Support
{
class IWarningListener;
}

namespace ODBC
{

class Attributes : public IAttributeChangedListener
{
public:
    explicit Attributes(Support::IWarningListener* in_warningListener);
    ~Attributes() override;

    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    // Copies a value into an application buffer.
    virtual void GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                              SQLINTEGER* out_length) = 0;

    // Validates, stores or routes a value.
    virtual void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) = 0;

    // A listener is kept once however often it registers; the list has a lock of its own, so
    // registering never races a change on another thread.
    void RegisterListener(IAttributeChangedListener* in_listener);
    virtual void UnregisterListener(IAttributeChangedListener* in_listener);

    // A value from the application's form: the pointer itself for the numbers, SQLWCHAR text of
    // in_length bytes (or SQL_NTS) for a text. Owned by the caller. Types the store does not
    // know throw HY000 "AttrTypeNotSupported".
    static Support::AttributeData* MakeNewAttrData(SQLPOINTER in_value, Support::AttributeType in_type,
                                                   SQLINTEGER in_length);

    // Writes a value into an application buffer: numbers at their ODBC width, text in the
    // driver manager's wide encoding cut to in_bufferLength bytes (01004 posted to
    // in_warningListener when cut) with the whole length reported. Either pointer may be null.
    static void ExtractAttrData(Support::IWarningListener* in_warningListener,
                                const Support::AttributeData& in_data, SQLINTEGER in_bufferLength,
                                SQLPOINTER out_value, SQLINTEGER* out_length);

protected:
    // Tells every listener, in the order they registered.
    void NotifyAttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length);

    // The kept value, or null; still owned by the store.
    Support::AttributeData* FindValue(SQLINTEGER in_attribute);

    // Keeps in_value (owned from now on), deleting one it replaces.
    void StoreValue(SQLINTEGER in_attribute, Support::AttributeData* in_value);

    Support::IWarningListener* GetWarningListener() { return m_warningListener; }
    Support::CriticalSection& GetLock() { return m_lock; }

private:
    Support::AutoValueMap<SQLINTEGER, Support::AttributeData> m_values;
    std::vector<IAttributeChangedListener*> m_listeners;
    Support::IWarningListener* m_warningListener;
    Support::CriticalSection m_lock;
    Support::CriticalSection m_listenerLock;
};

} // namespace ODBC
} // namespace Varav

#endif
