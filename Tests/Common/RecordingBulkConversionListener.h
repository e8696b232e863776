// A bulk conversion listener that keeps every posted outcome with the row number its counter
// held at the time, described as RecordingConversionListener describes them.
#ifndef VARAV_TESTS_COMMON_RECORDINGBULKCONVERSIONLISTENER_H
#define VARAV_TESTS_COMMON_RECORDINGBULKCONVERSIONLISTENER_H

#include "Common/RecordingConversionListener.h"
#include "Support/TypedDataWrapper/IBulkConversionListener.h"

#include <cstdint>
#include <map>
#include <string>

namespace Varav
{
namespace Tests
{

class RecordingBulkConversionListener : public Support::IBulkConversionListener
{
public:
    explicit RecordingBulkConversionListener(uint32_t in_firstRow = 0) : m_row(in_firstRow) {}

    void Post(const Support::ConversionResult& in_result) override
    {
        std::string& text = m_outcomes[m_row];
        text += (text.empty() ? "" : ",") + RecordingConversionListener::Describe(in_result);
    }

    uint32_t& GetRowNumberSource() const override
    {
        ++m_counterRequests;
        return m_row;
    }

    void RegisterRowNumberSource(const uint32_t& in_rowNumberSource) override { m_row = in_rowNumberSource; }

    // The outcomes of a row, "" when it had none.
    std::string OutcomesOf(uint32_t in_row) const
    {
        const std::map<uint32_t, std::string>::const_iterator found = m_outcomes.find(in_row);
        return (m_outcomes.end() == found) ? std::string() : found->second;
    }

    const std::map<uint32_t, std::string>& GetOutcomes() const { return m_outcomes; }
    uint32_t GetRow() const { return m_row; }
    int32_t GetCounterRequests() const { return m_counterRequests; }

private:
    mutable uint32_t m_row;
    mutable int32_t m_counterRequests = 0;
    std::map<uint32_t, std::string> m_outcomes;
};

} // namespace Tests
} // namespace Varav

#endif
