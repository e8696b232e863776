// A converter factory whose hooks hand out converters that copy one int32 value and return a
// chosen outcome, installed as the process's factory while it lives.
#ifndef VARAV_TESTS_COMMON_HOOKCONVERTERFACTORY_H
#define VARAV_TESTS_COMMON_HOOKCONVERTERFACTORY_H

#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

namespace VaravTest
{

// The constructor and destructor swap the process-wide instance pointer, so nested factories must
// be destroyed in reverse order of creation. Converters made by the hooks keep a reference to this
// factory and must not be used after it is gone.
class HookConverterFactory : public Varav::Support::SqlConverterFactory
{
public:
    HookConverterFactory()
    {
        // Saved before the overwrite; afterwards the earlier factory could no longer be put back.
        m_previous = Varav::Support::SingletonWrapperT<SqlConverterFactory>::s_instance;
        Varav::Support::SingletonWrapperT<SqlConverterFactory>::s_instance = this;
    }

    ~HookConverterFactory() override
    {
        Varav::Support::SingletonWrapperT<SqlConverterFactory>::s_instance = m_previous;
    }

    // The listener is recorded even when the hook is off, so a test can check what was passed in
    // either case. m_hookOn is read here, at creation: switching it later does not affect a
    // converter already handed out.
    Varav::Support::AutoPtr<Varav::Support::ISqlToCConverter>
    CreateNewCustomSqlToCConverter(Varav::Support::SqlData&, Varav::Support::SqlCData&,
                                   Varav::Support::IWarningListener* in_listener) override
    {
        m_listener = in_listener;
        return m_hookOn ? Varav::Support::AutoPtr<Varav::Support::ISqlToCConverter>(new ToC(*this))
                        : Varav::Support::AutoPtr<Varav::Support::ISqlToCConverter>();
    }

    // Shares m_listener with the other hook, so the field shows whichever call came last.
    Varav::Support::AutoPtr<Varav::Support::ICToSqlConverter>
    CreateNewCustomCToSqlConverter(Varav::Support::SqlCData&, Varav::Support::SqlData&,
                                   Varav::Support::IWarningListener* in_listener) override
    {
        m_listener = in_listener;
        return m_hookOn ? Varav::Support::AutoPtr<Varav::Support::ICToSqlConverter>(new ToSql(*this))
                        : Varav::Support::AutoPtr<Varav::Support::ICToSqlConverter>();
    }

    // When false the hooks give nothing and the tables are used.
    bool m_hookOn = true;
    // The outcome each conversion returns (a copy); null for a clean conversion.
    const Varav::Support::ConversionResult* m_outcome = nullptr;
    // Null until a hook is first called; this class stores the pointer but never posts to it.
    Varav::Support::IWarningListener* m_listener = nullptr;

private:
    // Makes a new copy for each conversion, so the caller owns its result while m_outcome stays
    // with the test. The object behind m_outcome must live as long as conversions run.
    Varav::Support::AutoPtr<Varav::Support::ConversionResult> Outcome() const
    {
        return (nullptr == m_outcome) ? Varav::Support::AutoPtr<Varav::Support::ConversionResult>()
                                      : Varav::Support::AutoPtr<Varav::Support::ConversionResult>(
                                            new Varav::Support::ConversionResult(*m_outcome));
    }

    // Reads the outcome through its owner at each Convert, so a test may change m_outcome between
    // two conversions of one converter.
    class ToC : public Varav::Support::ISqlToCConverter
    {
    public:
        explicit ToC(const HookConverterFactory& in_owner) : m_owner(in_owner) {}
        Varav::Support::AutoPtr<Varav::Support::ConversionResult>
        Convert(Varav::Support::SqlData& in_source, Varav::Support::SqlCData& io_target) override
        {
            // Copies four raw bytes without looking at either side's type, so both buffers must
            // hold at least that many.
            std::memcpy(io_target.GetBuffer(), in_source.GetBuffer(), sizeof(int32_t));
            io_target.SetConvertedLength(sizeof(int32_t));
            return m_owner.Outcome();
        }

    private:
        const HookConverterFactory& m_owner;
    };

    class ToSql : public Varav::Support::ICToSqlConverter
    {
    public:
        explicit ToSql(const HookConverterFactory& in_owner) : m_owner(in_owner) {}
        Varav::Support::AutoPtr<Varav::Support::ConversionResult>
        Convert(Varav::Support::SqlCData& in_source, Varav::Support::SqlData& io_target) override
        {
            // The same four-byte copy in the other direction; here only the target's buffer is
            // written, not a length.
            std::memcpy(io_target.GetBuffer(), in_source.GetBuffer(), sizeof(int32_t));
            return m_owner.Outcome();
        }

    private:
        const HookConverterFactory& m_owner;
    };

    // The instance found at construction, possibly null; it is not owned here.
    SqlConverterFactory* m_previous;
};

} // namespace VaravTest

#endif
