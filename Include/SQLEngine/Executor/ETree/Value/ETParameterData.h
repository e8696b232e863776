// One bound parameter value of a statement, shared by every parameter marker of the statement
// that carries the same number: a copy of the application's input bytes (or NULL, or the mark
// that the column's default is meant), and the buffer that receives an output value. Caches
// built on the value register here and are marked stale whenever the value really changes.
// Like the rest of a statement's tree it is used by one thread at a time: the count and the
// listener list are not locked.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETERDATA_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETERDATA_H

#include "Support/UnsafeSharedObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class ETCacheInvalidationListener;
class ETDataRequest;

class ETParameterData : public Support::UnsafeSharedObject
{
public:
    // Copies the input bytes (a null pointer is NULL); the output value is not owned and may
    // be null for a parameter without output.
    ETParameterData(const void* in_inputData, uint32_t in_inputLength, bool in_useDefault,
                    Support::SqlData* in_outputData);

    ~ETParameterData() override;

    // A new value (null: NULL). The same value again (same NULL state, same bytes) while not
    // in the default state changes nothing; anything else clears the default mark and marks
    // every registered cache stale.
    void SetInputData(const void* in_inputData, uint32_t in_inputLength);

    // Marks the caches stale when the mark changes; the value held before is kept.
    void SetIsDefaultValue(bool in_useDefault);
    bool IsDefaultValue() const { return m_useDefault; }

    bool IsNull() const { return m_isNull; }

    // The copied input bytes; null before the first non-NULL value.
    const void* GetInputData() const { return m_input.get(); }
    uint32_t GetInputLength() const { return m_inputLength; }

    // Null when the parameter is not bound for output.
    Support::SqlData* GetOutputData() const { return m_outputData; }
    void SetOutputData(Support::SqlData* in_outputData) { m_outputData = in_outputData; }

    // Adds the listener once; a null one is refused (InvalidArgument). Listeners are not owned
    // and must live as long as the value.
    void RegisterCacheInvalidationListener(ETCacheInvalidationListener* in_listener);

    // Sets every registered listener's stale mark, in registration order.
    void InvalidateListeners();

    // The value into the request: NULL, or the bytes. Character and binary requests get the
    // piece their offset and maximum size choose (true while more remains); other types the
    // whole value, which must be in the request's own form. A parameter in the default state
    // has no value (InvalidOperation).
    bool RetrieveData(ETDataRequest& io_request);

    ETParameterData(const ETParameterData&) = delete;
    ETParameterData& operator=(const ETParameterData&) = delete;

private:
    std::unique_ptr<unsigned char[]> m_input;
    uint32_t m_inputLength;
    bool m_isNull;
    Support::SqlData* m_outputData;
    bool m_useDefault;
    std::vector<ETCacheInvalidationListener*> m_listeners;
};

} // namespace SQLEngine
} // namespace Varav

#endif
