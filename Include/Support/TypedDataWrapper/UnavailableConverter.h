// Stands in for a converter class that this build does not contain yet: it knows which instance
// its table cell names and refuses every conversion with an unsupported-operation error, so a
// pair the tables list is never converted wrongly.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_UNAVAILABLECONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_UNAVAILABLECONVERTER_H

#include "Support/TypedDataWrapper/ConverterSpec.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

class UnavailableConverter : public ICToSqlConverter, public ISqlToSqlConverter
{
public:
    explicit UnavailableConverter(const ConverterSpec& in_spec) : m_spec(in_spec) {}

    virtual ~UnavailableConverter() {}

    // The converter instance the table names for the pair.
    const ConverterSpec& GetSpec() const { return m_spec; }

    // Both throw InvalidOperationException (InvalidOperation).
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;

private:
    const ConverterSpec m_spec;
};

} // namespace Support
} // namespace Varav

#endif
