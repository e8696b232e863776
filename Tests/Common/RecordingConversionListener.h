// A conversion listener that keeps every posted outcome, and a short text of them for case
// tables: "trunc" (string right truncation), "frac:up" / "frac:down", "range:large" /
// "range:small" / "range:invalid", "field:large" / "field:small" / "field:invalid",
// "datetime" and "cast", joined by commas in posting order; "" when nothing was posted.
#ifndef VARAV_TESTS_COMMON_RECORDINGCONVERSIONLISTENER_H
#define VARAV_TESTS_COMMON_RECORDINGCONVERSIONLISTENER_H

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

class RecordingConversionListener : public Support::IConversionListener
{
public:
    void Post(const Support::ConversionResult& in_result) override { m_results.push_back(in_result); }

    const std::vector<Support::ConversionResult>& GetResults() const { return m_results; }

    void Clear() { m_results.clear(); }

    std::string Outcomes() const
    {
        std::string text;
        for (const Support::ConversionResult& result : m_results)
        {
            if (!text.empty())
            {
                text += ",";
            }
            text += Describe(result);
        }
        return text;
    }

    static std::string Describe(const Support::ConversionResult& in_result)
    {
        static const char* const OVERFLOW_NAMES[] = {"large", "small", "invalid"};
        static const char* const FRACTION_NAMES[] = {"up", "down", "invalid"};
        switch (in_result.GetConversionState())
        {
        case Support::CONV_STRING_TRUNCATION:
            return "trunc";
        case Support::CONV_FRACTIONAL_TRUNCATION:
            return std::string("frac:") + FRACTION_NAMES[in_result.GetFractionalTruncationSpecifier()];
        case Support::CONV_NUMERIC_OUT_OF_RANGE:
            return std::string("range:") + OVERFLOW_NAMES[in_result.GetOverflowSpecifier()];
        case Support::CONV_INTERVAL_FIELD_OVERFLOW:
            return std::string("field:") + OVERFLOW_NAMES[in_result.GetOverflowSpecifier()];
        case Support::CONV_DATETIME_FIELD_OVERFLOW:
            return "datetime";
        case Support::CONV_INVALID_CHAR_VAL_FOR_CAST:
            return "cast";
        default:
            return "state" + std::to_string(static_cast<int>(in_result.GetConversionState()));
        }
    }

private:
    std::vector<Support::ConversionResult> m_results;
};

} // namespace Tests
} // namespace Varav

#endif
