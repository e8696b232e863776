// A setting that browse-connect or a prompt asks the user or the application for: whether
// it is still needed, its label, and its allowed or current values.
#pragma once

#include <vector>

#include "Support/Variant.h"
#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

enum ConnectionSettingStatus
{
    CONN_SETTING_OPTIONAL = 0,
    CONN_SETTING_REQUIRED = 1,
    CONN_SETTING_PROCESSED = 2
};

class ConnectionSetting
{
public:
    ConnectionSetting();
    explicit ConnectionSetting(ConnectionSettingStatus in_status);
    ConnectionSetting(const ConnectionSetting& in_other);
    ConnectionSetting& operator=(const ConnectionSetting& in_other);
    ~ConnectionSetting();

    ConnectionSettingStatus GetStatus() const { return m_status; }
    void SetStatus(ConnectionSettingStatus in_status) { m_status = in_status; }
    bool IsOptional() const { return CONN_SETTING_OPTIONAL == m_status; }
    bool IsRequired() const { return CONN_SETTING_REQUIRED == m_status; }
    bool IsProcessed() const { return CONN_SETTING_PROCESSED == m_status; }

    void SetLabel(const varav_wstring& in_label) { m_label = in_label; }
    void GetLabel(varav_wstring& out_label) const { out_label = m_label; }

    const std::vector<Variant>& GetValues() const { return m_values; }

    // A processed setting holds exactly one value, and a null value is never stored, so
    // offers that would break either rule are ignored.
    void SetValues(const std::vector<Variant>& in_values);
    void InsertValue(const Variant& in_value);

private:
    varav_wstring m_label;
    std::vector<Variant> m_values;
    ConnectionSettingStatus m_status;
};

} // namespace Support
} // namespace Varav
