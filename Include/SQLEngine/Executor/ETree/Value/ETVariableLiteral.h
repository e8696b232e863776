// A character literal: its text, written into the request's value in that value's encoding,
// whole or in the piece the request's offset and maximum size choose.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVARIABLELITERAL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVARIABLELITERAL_H

#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class ETVariableLiteral : public ETLiteral
{
public:
    // Keeps a copy of the text; the null string stands for NULL.
    explicit ETVariableLiteral(const Support::varav_wstring& in_text);

    ~ETVariableLiteral() override;

    Support::varav_wstring GetLogString() const override;

    // The piece of the text from the request's offset (bytes of the target encoding), never
    // ending inside a code unit; true while text remains after it.
    bool RetrieveData(ETDataRequest& io_request) override;

    const Support::varav_wstring& GetText() const { return m_text; }

private:
    Support::varav_wstring m_text;
};

} // namespace SQLEngine
} // namespace Varav

#endif
