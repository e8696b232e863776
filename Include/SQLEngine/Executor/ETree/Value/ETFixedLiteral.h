// A literal of a fixed-size value type T (integers, floating-point numbers, exact numerics,
// dates, times, timestamps, GUIDs and the interval kinds), parsed from its text when built.
// The instances are made by ETLiteralFactory, the only unit that includes the definitions.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETFIXEDLITERAL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETFIXEDLITERAL_H

#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

// Chooses the constructor of a literal from a value computed when the tree was built.
struct ETLiteralOfValue
{
};

template <class T> class ETFixedLiteral : public ETLiteral
{
public:
    ETFixedLiteral(ETLiteralOfValue, const T& in_value) : m_value(in_value) {}

    // Parses the text (bad text throws the parse's own error).
    explicit ETFixedLiteral(const Support::varav_wstring& in_text);

    // The interval kinds: the text with the leading and fractional-seconds precisions.
    ETFixedLiteral(const Support::varav_wstring& in_text, uint32_t in_leadingPrecision,
                   uint32_t in_fractionalPrecision);

    ~ETFixedLiteral() override {}

    // "ETFixedLiteral": the value is not shown.
    Support::varav_wstring GetLogString() const override;

    // Copies the value into the request's value, which must be of the literal's own type; the
    // caller has cleared its NULL flag.
    bool RetrieveData(ETDataRequest& io_request) override;

    const T& GetValue() const { return m_value; }

private:
    T m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
