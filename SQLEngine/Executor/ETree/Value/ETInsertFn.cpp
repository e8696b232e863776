/*
 * Replaces a stretch of the first string with the fourth argument, given a start that counts from
 * one and a number of characters to remove. If the first string can stay undecoded, the result is
 * written as three byte pieces: what precedes the window, the inserted string and what follows.
 * Otherwise both strings are decoded and joined as wide text. On both routes the window is clamped
 * first, and the size is checked before anything is written.
 */
#include "SQLEngine/Executor/ETree/Value/ETInsertFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class StringT>
ETInsertFn<StringT>::ETInsertFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                AutoPtr<ETValueList> in_arguments)
    : ETQuaternaryFnT<unsigned char, int, int, unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class StringT> ETInsertFn<StringT>::~ETInsertFn() {}

template <class StringT> varav_wstring ETInsertFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETInsertFn");
}

template <class StringT> bool ETInsertFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    // All four arguments are fetched before the test, so each is evaluated even when an earlier
    // one is NULL. A single NULL makes the result NULL.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    const bool isNull3 = RetrieveArgument3();
    const bool isNull4 = RetrieveArgument4();
    if (isNull1 || isNull2 || isNull3 || isNull4)
    {
        return SetResultNull(io_request);
    }
    SqlData* first = m_argRequest1.GetSqlData();
    SqlData* second = m_argRequest4.GetSqlData();
    const EncodingType encoding = ETTextFnArgument::ResultEncoding(io_request);
    // The inserted string is copied as it is when the result has its encoding (and, in wide
    // data, whole code units).
    const bool isSecondRaw = (ETTextFnArgument::EncodingOf(*second) == encoding) &&
                             (std::is_same<StringT, std::string>::value || (0 == (second->GetLength() % 2)));
    ETTextFnArgument text;
    // The last argument allows raw bytes only if both strings can be copied unchanged; a mismatch
    // in either one rules that out for the pair.
    text.Read(*first, std::is_same<StringT, std::string>::value,
              isSecondRaw && (ETTextFnArgument::EncodingOf(*first) == encoding));

    // The start clamped into [1, L + 1] (L the characters of string1), the removed characters
    // into what follows it.
    int64_t at = static_cast<int64_t>(*m_argValue2) - 1;
    // Both numbers are held in 64 bits, so taking 1 from the smallest int start does not overflow.
    int64_t removed = *m_argValue3;
    ETTextFnArgument::ClampWindow(text.GetCharacters(), at, removed);
    if (!text.IsDecoded())
    {
        // The window is taken from the three parts; the whole result is never built.
        const uint32_t head = text.GetByteOffset(static_cast<uint32_t>(at));
        // With one byte per character, 'abcdef', start 3, count 2 and 'XY' give at 2, head 2 and
        // tail 4. The size is 2 + 2 + (6 - 4) = 6 and the result 'abXYef'.
        const uint32_t tail = text.GetByteOffset(static_cast<uint32_t>(at + removed));
        this->CheckValueSize(static_cast<uint64_t>(head) + second->GetLength() +
                             (text.GetByteLength() - tail));
        const ETTextFnArgument::Piece pieces[3] = {
            {text.GetBytes(), head},
            {(0 == second->GetLength()) ? nullptr : static_cast<const uint8_t*>(second->GetBuffer()),
             second->GetLength()},
            {text.GetBytes() + tail, text.GetByteLength() - tail}};
        return ETTextFnArgument::WritePieces(io_request, pieces, 3);
    }
    ETTextFnArgument inserted;
    inserted.Read(*second, std::is_same<StringT, std::string>::value, false);
    const int head = text.GetTextIndex(static_cast<uint32_t>(at));
    const int tail = text.GetTextIndex(static_cast<uint32_t>(at + removed));
    // The length is counted in code units and then multiplied by the unit size of the result's
    // encoding, in 64 bits and before the joined string is built.
    this->CheckValueSize((static_cast<uint64_t>(text.GetText().GetLength()) -
                          static_cast<uint64_t>(tail - head) +
                          static_cast<uint64_t>(inserted.GetText().GetLength())) *
                         static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding)));
    varav_wstring result = text.GetText().Substr(0, head);
    result += inserted.GetText();
    result += text.GetText().Substr(tail);
    return ETTextFnArgument::WriteText(io_request, result);
}

template class ETInsertFn<std::string>;
template class ETInsertFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
