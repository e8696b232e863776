// Correctly rounded conversion of decimal text to the nearest double, independent of the
// locale and of the processor's rounding mode.
#ifndef VARAV_SUPPORT_VARAV_STRTOD_H
#define VARAV_SUPPORT_VARAV_STRTOD_H

// Reads optional white space, an optional sign, decimal digits with an optional "." and an
// optional exponent. A value beyond the double range gives an infinity, one below half the
// smallest subnormal a zero, both with the text's sign. When `end` is not null it receives
// the position after the number, or `text` itself when there is no number (the result is
// then 0). Never throws and never sets errno.
double varav_strtod(const char* text, char** end);

#endif
