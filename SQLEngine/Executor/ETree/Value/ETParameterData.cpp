/*
 * Keeps a private copy of a parameter's input bytes next to a NULL flag, a default flag and the
 * output data. SetInputData and SetIsDefaultValue compare the new state with the old one and
 * notify the registered listeners only when something changed, so that cached results are not
 * thrown away needlessly. RetrieveData copies the bytes into a request's target and refuses to do
 * so while the default flag is set; SetInputData clears that flag.
 */
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

#define ETPARAMETERDATA_SOURCE "ETree/Value/ETParameterData"

namespace Varav
{
namespace SQLEngine
{

ETParameterData::ETParameterData(const void* in_inputData, uint32_t in_inputLength, bool in_useDefault,
                                 SqlData* in_outputData)
    : m_inputLength(0), m_isNull(nullptr == in_inputData), m_outputData(in_outputData),
      m_useDefault(in_useDefault)
{
    if (nullptr != in_inputData)
    {
        // Even an empty value gets a buffer, so that it reads as a value and not as NULL.
        m_input.reset(new unsigned char[std::max<uint32_t>(in_inputLength, 1)]);
        if (0 != in_inputLength)
        {
            std::memcpy(m_input.get(), in_inputData, in_inputLength);
        }
        m_inputLength = in_inputLength;
    }
}

ETParameterData::~ETParameterData() {}

void ETParameterData::SetInputData(const void* in_inputData, uint32_t in_inputLength)
{
    const bool isNull = (nullptr == in_inputData);
    // While the default flag is set even an identical value is a change, because the parameter
    // goes from its default to a real value.
    if (!m_useDefault)
    {
        if (isNull && m_isNull)
        {
            return;
        }
        if (!isNull && !m_isNull && (in_inputLength == m_inputLength) &&
            ((0 == in_inputLength) || (0 == std::memcmp(m_input.get(), in_inputData, in_inputLength))))
        {
            return;
        }
    }
    if (!isNull)
    {
        // The buffer and its length survive a change to NULL, so a later value of the same length
        // reuses them. The second test is for an object created with NULL: an empty value matches
        // its length of 0, yet there is no buffer.
        if ((in_inputLength != m_inputLength) || !m_input)
        {
            // Allocated before anything changes: a failure leaves the old value in place.
            std::unique_ptr<unsigned char[]> buffer(new unsigned char[std::max<uint32_t>(in_inputLength, 1)]);
            m_input.swap(buffer);
            m_inputLength = in_inputLength;
        }
        if (0 != in_inputLength)
        {
            std::memcpy(m_input.get(), in_inputData, in_inputLength);
        }
    }
    // The state is complete before the listeners hear of it, so one that reads the parameter at
    // once sees the new value.
    m_useDefault = false;
    m_isNull = isNull;
    InvalidateListeners();
}

void ETParameterData::SetIsDefaultValue(bool in_useDefault)
{
    if (in_useDefault == m_useDefault)
    {
        return;
    }
    // The input bytes stay in place, so clearing the flag makes the earlier value readable again.
    m_useDefault = in_useDefault;
    InvalidateListeners();
}

void ETParameterData::RegisterCacheInvalidationListener(ETCacheInvalidationListener* in_listener)
{
    if (nullptr == in_listener)
    {
        SETHROW_INVALID_ARG_IN(ETPARAMETERDATA_SOURCE);
    }
    // A listener registered twice is still called once per change. The stored pointer is used at
    // each later change, so the listener must live that long.
    if (m_listeners.end() == std::find(m_listeners.begin(), m_listeners.end(), in_listener))
    {
        m_listeners.push_back(in_listener);
    }
}

void ETParameterData::InvalidateListeners()
{
    for (ETCacheInvalidationListener* listener : m_listeners)
    {
        listener->SetInvalidated(true);
    }
}

bool ETParameterData::RetrieveData(ETDataRequest& io_request)
{
    if (m_useDefault)
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", ETPARAMETERDATA_SOURCE);
    }
    SqlData* target = io_request.GetSqlData();
    if (m_isNull)
    {
        target->SetNull(true);
        return false;
    }
    target->SetNull(false);
    const SqlTypeMetadata* type = target->GetMetadata();
    if (type->IsAnyCharacterType() || type->IsBinaryType())
    {
        return io_request.SatisfyWith(m_input.get(), m_inputLength);
    }
    // A fixed-size value keeps its own size: never more than that is written into it.
    target->SetLength(m_inputLength);
    // No conversion takes place: the bytes must already be in the target's representation. With 8
    // input bytes and a 4-byte target, just the first 4 are copied.
    const uint32_t length = std::min(m_inputLength, target->GetLength());
    if (0 != length)
    {
        std::memcpy(target->GetBuffer(), m_input.get(), length);
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
