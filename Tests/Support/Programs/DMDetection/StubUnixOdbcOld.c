/* Stands in for a unixODBC older than 2.2.14: the statistics entry point without the
   try-wait one. */
__attribute__((visibility("default"))) int uodbc_get_stats(void) { return 0; }
