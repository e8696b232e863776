/* Stands in for the DataDirect driver manager, which Debian does not ship. */
__attribute__((visibility("default"))) const char* getFileVersionString(void) { return "07.16.0389 (B0562, U0408)"; }
