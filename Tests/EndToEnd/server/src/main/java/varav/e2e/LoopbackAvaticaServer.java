package varav.e2e;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Properties;

import org.apache.calcite.avatica.jdbc.JdbcMeta;
import org.apache.calcite.avatica.remote.Driver;
import org.apache.calcite.avatica.remote.LocalService;
import org.apache.calcite.avatica.remote.Service;
import org.apache.calcite.avatica.server.HttpServer;
import org.apache.calcite.avatica.server.ServerCustomizer;
import org.eclipse.jetty.server.ConnectionFactory;
import org.eclipse.jetty.server.Connector;
import org.eclipse.jetty.server.HttpConnectionFactory;
import org.eclipse.jetty.server.SecureRequestCustomizer;
import org.eclipse.jetty.server.Server;
import org.eclipse.jetty.server.ServerConnector;
import org.eclipse.jetty.server.handler.HandlerWrapper;

/**
 * Runs Avatica's own HTTP server (the standalone server's classes) over a JDBC URL, the way
 * its StandaloneServer does, with three differences the end-to-end tests need: the listener
 * binds to 127.0.0.1 only, an optional SQL script seeds the database before the first client
 * comes, and the chosen port is written to a file once the server answers. A lifetime limit
 * makes a server that nobody stops (a killed test run) go away by itself.
 *
 * <p>With {@code --dialect vidovev} it answers as a Vidovev Query Server does (see
 * {@link VidovevDialectMeta}); {@code --request-log FILE} records every request it receives
 * ({@link RequestLog}); {@code --tls}, {@code --basic-auth} and {@code --spnego} put HTTPS and
 * authentication in front, with Avatica's own server options.
 *
 * <p>Arguments: -s JSON|PROTOBUF, -u JDBC-URL, [--user U --password P] [--init FILE]...
 * [--port-file FILE] [--lifetime SECONDS] [--dialect stock|vidovev] [--request-log FILE]
 * [--tls KEYSTORE --tls-password P] [--basic-auth USERFILE] [--spnego PRINCIPAL --keytab FILE].
 */
public final class LoopbackAvaticaServer {
  private static final String LOOPBACK = "127.0.0.1";

  private LoopbackAvaticaServer() {}

  public static void main(String[] args) throws Exception {
    String serialization = "PROTOBUF";
    String url = null;
    String user = null;
    String password = null;
    List<String> inits = new ArrayList<>();
    String portFile = null;
    long lifetimeSeconds = 0;
    String dialect = "stock";
    String requestLog = null;
    String tlsKeystore = null;
    String tlsPassword = null;
    String basicAuth = null;
    String spnegoPrincipal = null;
    String keytab = null;
    for (int i = 0; i < args.length; ++i) {
      String a = args[i];
      if (i + 1 >= args.length) {
        usage("missing value for " + a);
      }
      String v = args[++i];
      switch (a) {
        case "-s": case "--serialization": serialization = v; break;
        case "-u": case "--url": url = v; break;
        case "--user": user = v; break;
        case "--password": password = v; break;
        case "--init": inits.add(v); break;
        case "--port-file": portFile = v; break;
        case "--lifetime": lifetimeSeconds = Long.parseLong(v); break;
        case "--dialect": dialect = v; break;
        case "--request-log": requestLog = v; break;
        case "--tls": tlsKeystore = v; break;
        case "--tls-password": tlsPassword = v; break;
        case "--basic-auth": basicAuth = v; break;
        case "--spnego": spnegoPrincipal = v; break;
        case "--keytab": keytab = v; break;
        default: usage("unknown option " + a);
      }
    }
    if (url == null) {
      usage("-u JDBC-URL is required");
    }
    if (!dialect.equals("stock") && !dialect.equals("vidovev")) {
      usage("unknown dialect " + dialect);
    }
    if ((spnegoPrincipal == null) != (keytab == null)) {
      usage("--spnego and --keytab go together");
    }
    if (spnegoPrincipal != null && basicAuth != null) {
      usage("--spnego and --basic-auth exclude each other");
    }
    if (tlsKeystore != null && tlsPassword == null) {
      usage("--tls needs --tls-password");
    }
    Driver.Serialization ser = Driver.Serialization.valueOf(serialization.toUpperCase());

    Properties info = new Properties();
    if (user != null) {
      info.setProperty("user", user);
    }
    if (password != null) {
      info.setProperty("password", password);
    }
    // Held open for the life of the process so that an in-memory database keeps its tables.
    Connection seedConnection = DriverManager.getConnection(url, info);
    for (String init : inits) {
      runScript(seedConnection, Paths.get(init));
    }

    JdbcMeta meta = dialect.equals("vidovev")
        ? new VidovevDialectMeta(url, info, seedConnection)
        : new JdbcMeta(url, info);
    Service service = new LocalService(meta);
    final RequestLog log = requestLog != null ? new RequestLog(Paths.get(requestLog)) : null;
    if (log != null) {
      service = log.wrap(service);
    }
    ServerCustomizer<Server> loopbackOnly = server -> {
      for (Connector c : server.getConnectors()) {
        if (c instanceof ServerConnector) {
          ((ServerConnector) c).setHost(LOOPBACK);
        }
        // Certificates made for another name are a case the tests want to reach the client's
        // own check, so the server does not compare the SNI name with its certificate.
        for (ConnectionFactory f : c.getConnectionFactories()) {
          if (f instanceof HttpConnectionFactory) {
            SecureRequestCustomizer src = ((HttpConnectionFactory) f).getHttpConfiguration()
                .getCustomizer(SecureRequestCustomizer.class);
            if (src != null) {
              src.setSniHostCheck(false);
            }
          }
        }
      }
      if (log != null) {
        HandlerWrapper capture = log.httpCapture();
        capture.setHandler(server.getHandler());
        server.setHandler(capture);
      }
    };
    HttpServer.Builder<Server> builder = new HttpServer.Builder<Server>()
        .withHandler(service, ser)
        .withPort(0)
        .withServerCustomizers(Collections.singletonList(loopbackOnly), Server.class);
    if (tlsKeystore != null) {
      File ks = new File(tlsKeystore);
      builder.withTLS(ks, tlsPassword, ks, tlsPassword);
    }
    if (basicAuth != null) {
      builder.withBasicAuthentication(basicAuth, new String[] {"users"});
    }
    if (spnegoPrincipal != null) {
      String realm = spnegoPrincipal.substring(spnegoPrincipal.indexOf('@') + 1);
      builder.withSpnego(spnegoPrincipal, realm).withAutomaticLogin(new File(keytab));
    }
    HttpServer server = builder.build();
    server.start();
    Runtime.getRuntime().addShutdownHook(new Thread(server::stop));

    int port = server.getPort();
    String address = (tlsKeystore != null ? "https://" : "http://") + LOOPBACK + ":" + port;
    if (portFile != null) {
      Path target = Paths.get(portFile);
      Path tmp = Paths.get(portFile + ".tmp");
      Files.write(tmp, (port + "\n").getBytes(StandardCharsets.US_ASCII));
      Files.move(tmp, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }
    System.out.println("Avatica " + ser + " server listening on " + address);
    System.out.flush();

    final long lifetime = lifetimeSeconds;
    if (lifetime > 0) {
      Thread reaper = new Thread(() -> {
        try {
          Thread.sleep(lifetime * 1000L);
        } catch (InterruptedException e) {
          return;
        }
        System.err.println("lifetime of " + lifetime + " s reached, stopping");
        System.exit(3);
      });
      reaper.setDaemon(true);
      reaper.start();
    }
    server.join();
    seedConnection.close();
  }

  /** Runs the statements of a script; each ends with a semicolon at the end of a line. */
  private static void runScript(Connection c, Path file) throws IOException, SQLException {
    List<String> statements = new ArrayList<>();
    StringBuilder current = new StringBuilder();
    for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
      String trimmed = line.trim();
      if (trimmed.isEmpty() || trimmed.startsWith("--")) {
        continue;
      }
      current.append(line).append('\n');
      if (trimmed.endsWith(";")) {
        String sql = current.toString().trim();
        statements.add(sql.substring(0, sql.length() - 1));
        current.setLength(0);
      }
    }
    if (current.toString().trim().length() > 0) {
      statements.add(current.toString().trim());
    }
    try (Statement s = c.createStatement()) {
      for (String sql : statements) {
        try {
          s.execute(sql);
        } catch (SQLException e) {
          throw new SQLException("seeding failed at: " + sql, e);
        }
      }
    }
    if (!c.getAutoCommit()) {
      c.commit();
    }
  }

  private static void usage(String why) {
    System.err.println("LoopbackAvaticaServer: " + why);
    System.err.println("usage: -s JSON|PROTOBUF -u JDBC-URL [--user U --password P]"
        + " [--init FILE]... [--port-file FILE] [--lifetime SECONDS] [--dialect stock|vidovev]"
        + " [--request-log FILE] [--tls KEYSTORE --tls-password P] [--basic-auth USERFILE]"
        + " [--spnego PRINCIPAL --keytab FILE]");
    System.exit(2);
  }
}
