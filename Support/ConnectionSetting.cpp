/*
 * Holds the label, status and values of one setting and guards what enters the value list. Input
 * that breaks a rule is dropped silently, so a caller learns of it only by looking at the values.
 */
#include "Support/ConnectionSetting.h"

namespace Varav {
namespace Support {

ConnectionSetting::ConnectionSetting() : m_status(CONN_SETTING_OPTIONAL) {}

ConnectionSetting::ConnectionSetting(ConnectionSettingStatus in_status) : m_status(in_status) {}

ConnectionSetting::ConnectionSetting(const ConnectionSetting& in_other)
    : m_label(in_other.m_label), m_values(in_other.m_values), m_status(in_other.m_status)
{
}

ConnectionSetting& ConnectionSetting::operator=(const ConnectionSetting& in_other)
{
    if (this != &in_other)
    {
        m_label = in_other.m_label;
        m_values = in_other.m_values;
        m_status = in_other.m_status;
    }
    return *this;
}

ConnectionSetting::~ConnectionSetting() {}

void ConnectionSetting::SetValues(const std::vector<Variant>& in_values)
{
    // While IsProcessed() is true, a list of two is refused and the old values stay.
    if (in_values.empty() || (IsProcessed() && (1 != in_values.size())))
    {
        return;
    }
    for (const Variant& value : in_values)
    {
        // One null refuses the whole list, because the assignment comes after the loop.
        if (Variant::VARIANT_NULL == value.GetValueType())
        {
            return;
        }
    }
    m_values = in_values;
}

void ConnectionSetting::InsertValue(const Variant& in_value)
{
    // A processed setting takes a value only while its list is empty.
    if ((Variant::VARIANT_NULL == in_value.GetValueType()) || (IsProcessed() && !m_values.empty()))
    {
        return;
    }
    m_values.push_back(in_value);
}

} // namespace Support
} // namespace Varav
