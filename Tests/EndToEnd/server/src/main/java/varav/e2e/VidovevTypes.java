package varav.e2e;

import java.sql.Types;
import java.util.Collections;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;

/**
 * The type vocabulary of a Vidovev Query Server: its type names with their numeric codes, and
 * the HSQLDB type names (and JDBC codes) that the dialect server reports under them. The codes
 * of the signed types equal their JDBC codes; the nine UNSIGNED_* types have codes of their own
 * and only appear for columns listed in the seed script's override table.
 */
final class VidovevTypes {
  private static final Map<String, Integer> CODES;
  private static final Map<String, String> FROM_HSQLDB;
  private static final Map<Integer, String> FROM_JDBC;

  static {
    Map<String, Integer> codes = new HashMap<>();
    codes.put("CHAR", 1);
    codes.put("VARCHAR", 12);
    codes.put("DECIMAL", 3);
    codes.put("DOUBLE", 8);
    codes.put("FLOAT", 6);
    codes.put("INTEGER", 4);
    codes.put("SMALLINT", 5);
    codes.put("TINYINT", -6);
    codes.put("BIGINT", -5);
    codes.put("BOOLEAN", 16);
    codes.put("DATE", 91);
    codes.put("TIME", 92);
    codes.put("TIMESTAMP", 93);
    codes.put("BINARY", -2);
    codes.put("VARBINARY", -3);
    codes.put("UNSIGNED_INT", 9);
    codes.put("UNSIGNED_LONG", 10);
    codes.put("UNSIGNED_TINYINT", 11);
    codes.put("UNSIGNED_SMALLINT", 13);
    codes.put("UNSIGNED_FLOAT", 14);
    codes.put("UNSIGNED_DOUBLE", 15);
    codes.put("UNSIGNED_TIME", 18);
    codes.put("UNSIGNED_DATE", 19);
    codes.put("UNSIGNED_TIMESTAMP", 20);
    CODES = Collections.unmodifiableMap(codes);

    Map<String, String> h = new HashMap<>();
    h.put("CHARACTER", "CHAR");
    h.put("CHAR", "CHAR");
    h.put("CHARACTER VARYING", "VARCHAR");
    h.put("VARCHAR", "VARCHAR");
    h.put("VARCHAR_IGNORECASE", "VARCHAR");
    h.put("LONGVARCHAR", "VARCHAR");
    h.put("CLOB", "VARCHAR");
    h.put("CHARACTER LARGE OBJECT", "VARCHAR");
    h.put("NUMERIC", "DECIMAL");
    h.put("DECIMAL", "DECIMAL");
    h.put("DOUBLE", "DOUBLE");
    h.put("DOUBLE PRECISION", "DOUBLE");
    h.put("REAL", "FLOAT");
    h.put("FLOAT", "FLOAT");
    h.put("INTEGER", "INTEGER");
    h.put("INT", "INTEGER");
    h.put("SMALLINT", "SMALLINT");
    h.put("TINYINT", "TINYINT");
    h.put("BIGINT", "BIGINT");
    h.put("BOOLEAN", "BOOLEAN");
    h.put("BIT", "BOOLEAN");
    h.put("DATE", "DATE");
    h.put("TIME", "TIME");
    h.put("TIME WITH TIME ZONE", "TIME");
    h.put("TIMESTAMP", "TIMESTAMP");
    h.put("TIMESTAMP WITH TIME ZONE", "TIMESTAMP");
    h.put("BINARY", "BINARY");
    h.put("BINARY VARYING", "VARBINARY");
    h.put("VARBINARY", "VARBINARY");
    h.put("LONGVARBINARY", "VARBINARY");
    h.put("BLOB", "VARBINARY");
    h.put("BINARY LARGE OBJECT", "VARBINARY");
    FROM_HSQLDB = Collections.unmodifiableMap(h);

    Map<Integer, String> j = new HashMap<>();
    j.put(Types.CHAR, "CHAR");
    j.put(Types.NCHAR, "CHAR");
    j.put(Types.VARCHAR, "VARCHAR");
    j.put(Types.NVARCHAR, "VARCHAR");
    j.put(Types.LONGVARCHAR, "VARCHAR");
    j.put(Types.LONGNVARCHAR, "VARCHAR");
    j.put(Types.CLOB, "VARCHAR");
    j.put(Types.NCLOB, "VARCHAR");
    j.put(Types.NUMERIC, "DECIMAL");
    j.put(Types.DECIMAL, "DECIMAL");
    j.put(Types.DOUBLE, "DOUBLE");
    j.put(Types.FLOAT, "DOUBLE");
    j.put(Types.REAL, "FLOAT");
    j.put(Types.INTEGER, "INTEGER");
    j.put(Types.SMALLINT, "SMALLINT");
    j.put(Types.TINYINT, "TINYINT");
    j.put(Types.BIGINT, "BIGINT");
    j.put(Types.BOOLEAN, "BOOLEAN");
    j.put(Types.BIT, "BOOLEAN");
    j.put(Types.DATE, "DATE");
    j.put(Types.TIME, "TIME");
    j.put(Types.TIME_WITH_TIMEZONE, "TIME");
    j.put(Types.TIMESTAMP, "TIMESTAMP");
    j.put(Types.TIMESTAMP_WITH_TIMEZONE, "TIMESTAMP");
    j.put(Types.BINARY, "BINARY");
    j.put(Types.VARBINARY, "VARBINARY");
    j.put(Types.LONGVARBINARY, "VARBINARY");
    j.put(Types.BLOB, "VARBINARY");
    FROM_JDBC = Collections.unmodifiableMap(j);
  }

  private VidovevTypes() {}

  /** Whether the text is a Vidovev type name. */
  static boolean isVidovevName(String name) {
    return name != null && CODES.containsKey(name);
  }

  /** The code of a Vidovev type name. */
  static int code(String vidovevName) {
    Integer c = CODES.get(vidovevName);
    if (c == null) {
      throw new IllegalArgumentException("not a Vidovev type: " + vidovevName);
    }
    return c;
  }

  /**
   * The Vidovev name for a column or parameter that HSQLDB describes by name and JDBC code;
   * null when the type has no Vidovev counterpart (arrays, intervals, UUID, OTHER).
   */
  static String fromHsqldb(String hsqldbName, int jdbcType) {
    if (hsqldbName != null) {
      String base = hsqldbName.toUpperCase(Locale.ROOT);
      int paren = base.indexOf('(');
      if (paren >= 0) {
        base = base.substring(0, paren).trim();
      }
      String v = FROM_HSQLDB.get(base);
      if (v != null) {
        return v;
      }
      if (CODES.containsKey(base)) {
        return base;
      }
    }
    return FROM_JDBC.get(jdbcType);
  }
}
