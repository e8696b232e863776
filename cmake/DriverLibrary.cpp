// The driver library is the last link: the layers' static libraries supply every
// exported ODBC entry point; this translation unit only gives the target a source.
