// Finds, among the conjuncts of a filter over one relation, the conditions an index could serve,
// and decides which value conversions an index seek may make.
#ifndef VARAV_SQLENGINE_INDEXES_AEINDEXUTILITIES_H
#define VARAV_SQLENGINE_INDEXES_AEINDEXUTILITIES_H

#include "SQLEngine/Indexes/AEIndexablePredicate.h"
#include "Support/AutoVector.h"

#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class AEBooleanExpr;
class AERelationalExpr;

class AEIndexUtilities
{
public:
    // Appends to io_predicates, which owns them, a predicate for every conjunct an index on a
    // column of in_relation could serve: equalities, IN lists, LIKE prefixes and null tests in
    // conjunct order (a two-sided range where its second bound appears), then the one-sided
    // lower ranges by column, then the one-sided upper ranges. The conjuncts must outlive the
    // predicates. A null conjunct throws SEInvalidArgumentException (predicates of the conjuncts
    // before it stay appended); an invalid LIKE escape throws "InvalidEscapeChar".
    static void ExtractIndexablePredicates(AERelationalExpr* in_relation,
                                           const std::vector<AEBooleanExpr*>& in_conjuncts,
                                           Support::AutoVector<AEIndexablePredicate>& io_predicates);

    // Whether values of in_source's type may be converted to in_target's type for an index seek.
    static bool IsSupportedConversionForIndexing(const Support::SqlTypeMetadata& in_source,
                                                 const Support::SqlTypeMetadata& in_target);

    // Whether a comparison made in in_compare's type tells the keys of in_key's type apart in
    // the index's order: each key converts to a value of its own there, and greater keys to
    // greater values. Only then are the keys a seek finds for the value converted to the key's
    // type those the comparison accepts; where several keys compare equal to one value (a
    // BIGINT, or a DECIMAL of more than 15 digits, compared as a DOUBLE) see
    // IsKeyOrderOnlyKeptBy, and where the order differs (a number compared as text) the
    // comparison is left to the filter.
    static bool IsKeyOrderKeptBy(const Support::SqlTypeMetadata& in_key,
                                 const Support::SqlTypeMetadata& in_compare);

    // Whether a comparison made in in_compare's type keeps the order of in_key's keys without
    // telling them all apart: a number converted into a REAL, FLOAT or DOUBLE that does not
    // hold every value of the key's type (a BIGINT, or a DECIMAL of more than 15 digits, as a
    // DOUBLE; an INTEGER or a DOUBLE as a REAL). Greater keys convert to greater or equal
    // values, so that the keys equal to a value form one run of the index and those below it
    // another: such a comparison is sought as a range a little wider than its own (the keys at
    // its ends that convert to the same value as the bound), and stays as the filter that
    // drops them.
    static bool IsKeyOrderOnlyKeptBy(const Support::SqlTypeMetadata& in_key,
                                     const Support::SqlTypeMetadata& in_compare);

private:
    AEIndexUtilities() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
