// Fetch speed of the Avatica JDBC thin client (the peer users would otherwise pick) over the
// same statement: every cell read with its natural getter into a checksum, the statement's
// fetch size as the frame size. Three cycles in one JVM: the first is the cold run, the last
// the warm one. Prints one line for each, as the other fetch programs do:
//   mode=<jdbc-cold|jdbc-warm> rows=N frame=F wall_s=... cpu_s=... peak_rss_mib=... checksum=...
// (cpu_s: the JVM's CPU time during the cycle; peak_rss_mib: the JVM's peak so far)
// Usage: java -cp avatica-standalone-server.jar:DIR JdbcFetchBench URL SERIALIZATION FRAME SQL
import java.lang.management.ManagementFactory;
import java.math.BigDecimal;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.sql.Connection;
import java.sql.Date;
import java.sql.DriverManager;
import java.sql.ResultSet;
import java.sql.ResultSetMetaData;
import java.sql.Statement;
import java.sql.Timestamp;
import java.sql.Types;

public final class JdbcFetchBench {
  private JdbcFetchBench() {}

  private static long mix(long hash, long value) {
    for (int i = 0; i < 8; i++) {
      hash = (hash ^ ((value >>> (8 * i)) & 0xff)) * 1099511628211L;
    }
    return hash;
  }

  private static long cpuNanos() {
    return ((com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean())
        .getProcessCpuTime();
  }

  private static double peakRssMib() throws Exception {
    for (String line : Files.readAllLines(Paths.get("/proc/self/status"), StandardCharsets.UTF_8)) {
      if (line.startsWith("VmHWM:")) {
        return Long.parseLong(line.replaceAll("[^0-9]", "")) / 1024.0;
      }
    }
    return 0;
  }

  public static void main(String[] args) throws Exception {
    final String url = args[0];
    final String serialization = args[1];
    final int frame = Integer.parseInt(args[2]);
    final String sql = args[3];
    Class.forName("org.apache.calcite.avatica.remote.Driver");
    final String jdbc = "jdbc:avatica:remote:url=" + url + ";serialization=" + serialization;
    for (int cycle = 1; cycle <= 3; cycle++) {
      final long start = System.nanoTime();
      final long cpuStart = cpuNanos();
      long rows = 0;
      long checksum = 0xcbf29ce484222325L;
      try (Connection connection = DriverManager.getConnection(jdbc);
           Statement statement = connection.createStatement()) {
        statement.setFetchSize(frame);
        try (ResultSet result = statement.executeQuery(sql)) {
          final ResultSetMetaData meta = result.getMetaData();
          final int columns = meta.getColumnCount();
          final int[] types = new int[columns + 1];
          for (int i = 1; i <= columns; i++) {
            types[i] = meta.getColumnType(i);
          }
          while (result.next()) {
            for (int i = 1; i <= columns; i++) {
              long value;
              switch (types[i]) {
                case Types.INTEGER: value = result.getInt(i); break;
                case Types.SMALLINT: value = result.getShort(i); break;
                case Types.TINYINT: value = result.getByte(i); break;
                case Types.BIGINT: value = result.getLong(i); break;
                case Types.DOUBLE: case Types.FLOAT: case Types.REAL:
                  value = Double.doubleToRawLongBits(result.getDouble(i)); break;
                case Types.BOOLEAN: case Types.BIT: value = result.getBoolean(i) ? 1 : 0; break;
                case Types.DECIMAL: case Types.NUMERIC: {
                  final BigDecimal decimal = result.getBigDecimal(i);
                  value = (decimal == null) ? 0 : decimal.hashCode();
                  break;
                }
                case Types.DATE: {
                  final Date date = result.getDate(i);
                  value = (date == null) ? 0 : date.getTime();
                  break;
                }
                case Types.TIMESTAMP: {
                  final Timestamp timestamp = result.getTimestamp(i);
                  value = (timestamp == null) ? 0 : timestamp.getTime();
                  break;
                }
                default: {
                  final String text = result.getString(i);
                  value = (text == null) ? 0 : text.hashCode();
                  break;
                }
              }
              checksum = mix(checksum, result.wasNull() ? 0x4e : value);
            }
            rows++;
          }
        }
      }
      final double wall = (System.nanoTime() - start) / 1e9;
      final double cpu = (cpuNanos() - cpuStart) / 1e9;
      if (cycle == 1 || cycle == 3) {
        System.out.printf("mode=%s rows=%d frame=%d wall_s=%.3f cpu_s=%.3f peak_rss_mib=%.1f checksum=%016x%n",
            cycle == 1 ? "jdbc-cold" : "jdbc-warm", rows, frame, wall, cpu, peakRssMib(), checksum);
      }
    }
  }
}
