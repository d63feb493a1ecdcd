/*
 * Runs the real network peers the mail tests talk to. The certificates are made once by a Python
 * script in a static temporary folder and shared by every SmtpTestServer. Each SmtpTestServer
 * passes its options as compact JSON to an aiosmtpd script in a child process, waits for it to
 * print READY, and afterwards reads the files that script wrote into the server's own temporary
 * folder (message.eml, session.json, auth.json). parseReceivedMessage runs a third script that
 * turns a saved message into JSON. HttpTestServer answers every connection with one fixed reply
 * from a background thread until it is destroyed.
 */
#include "support/MailTestPeers.h"

#include "support/AppFolderFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>

namespace {

// Writes into the folder given as its first argument. The CA keeps only its .pem, while the
// server, other-host and self-signed certificates get a .pem and a .key each. Validity starts one
// day before now and lasts thirty days; CA certificates carry key-signing usage, and the others
// carry subject alternative names and server-auth usage.
const char* const certificateScript = R"PY(
import datetime, ipaddress, sys, os
from cryptography import x509
from cryptography.x509.oid import NameOID
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec

out = sys.argv[1]
now = datetime.datetime.utcnow() - datetime.timedelta(days=1)
later = now + datetime.timedelta(days=30)

def key():
    return ec.generate_private_key(ec.SECP256R1())

def save(name, cert, k):
    with open(os.path.join(out, name + '.pem'), 'wb') as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    if k is not None:
        with open(os.path.join(out, name + '.key'), 'wb') as f:
            f.write(k.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                    serialization.NoEncryption()))

def name(cn):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, cn)])

def cert(subject, k, issuer, issuer_key, ca, sans):
    b = (x509.CertificateBuilder().subject_name(subject).issuer_name(issuer).public_key(k.public_key())
         .serial_number(x509.random_serial_number()).not_valid_before(now).not_valid_after(later)
         .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True))
    if ca:
        b = b.add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False, key_encipherment=False,
                                          data_encipherment=False, key_agreement=False, key_cert_sign=True,
                                          crl_sign=True, encipher_only=False, decipher_only=False), critical=True)
    else:
        b = b.add_extension(x509.SubjectAlternativeName(sans), critical=False)
        b = b.add_extension(x509.ExtendedKeyUsage([x509.oid.ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
    return b.sign(issuer_key, hashes.SHA256())

ca_key = key()
ca = cert(name('Tarnivo Test CA'), ca_key, name('Tarnivo Test CA'), ca_key, True, None)
save('ca', ca, None)
local = [x509.DNSName('localhost'), x509.IPAddress(ipaddress.ip_address('127.0.0.1'))]
k = key(); save('server', cert(name('localhost'), k, ca.subject, ca_key, False, local), k)
k = key(); save('other', cert(name('mail.example.org'), k, ca.subject, ca_key, False,
                             [x509.DNSName('mail.example.org')]), k)
k = key(); save('selfsigned', cert(name('localhost'), k, name('localhost'), k, False, local), k)
)PY";

// Refuses the configured recipients with 550 at RCPT. At DATA it writes message.eml and
// session.json, and it rewrites auth.json on every authentication attempt. It offers AUTH only
// when a user is set, and it stops once its standard input ends, which the destructor relies on.
const char* const serverScript = R"PY(
import asyncio, json, os, ssl, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

cfg = json.loads(sys.argv[1])
out = cfg['out']
attempts = {'count': 0}

def write(name, data):
    with open(os.path.join(out, name), 'w') as f:
        json.dump(data, f)

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in cfg['refused']:
            return '550 5.1.1 Mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        with open(os.path.join(out, 'message.eml'), 'wb') as f:
            f.write(envelope.original_content)
        write('session.json', {'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos,
                               'mail_options': envelope.mail_options, 'tls': server.transport.get_extra_info('ssl_object') is not None,
                               'authenticated': bool(session.authenticated),
                               'auth_user': session.auth_data.decode() if isinstance(session.auth_data, bytes) else ''})
        return '250 OK: queued'

def authenticator(server, session, envelope, mechanism, auth_data):
    attempts['count'] += 1
    write('auth.json', attempts)
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == cfg['user'].encode()
          and auth_data.password == cfg['password'].encode())
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)

ctx = None
if cfg['tls'] != 'none':
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cfg['cert'], cfg['key'])

kwargs = {'hostname': '127.0.0.1', 'port': cfg['port'], 'data_size_limit': 10 * 1024 * 1024,
          'auth_exclude_mechanism': cfg['exclude']}
if cfg['user']:
    kwargs['authenticator'] = authenticator
    # The client decides whether a password may travel unencrypted; the server would take it.
    kwargs['auth_require_tls'] = False
if cfg['tls'] == 'starttls':
    kwargs['tls_context'] = ctx
elif cfg['tls'] == 'implicit':
    kwargs['ssl_context'] = ctx
controller = Controller(Handler(), **kwargs)
controller.start()
print('READY', flush=True)
sys.stdin.read()
controller.stop()
)PY";

// Prints one JSON object with the main headers, the Date as a UTC timestamp, the longest raw
// header line, whether every byte is ASCII, and a tree of parts. Each leaf part carries its size
// and SHA-256, plus either its text or its bytes as base64.
const char* const parseScript = R"PY(
import email, email.utils, json, sys, base64, hashlib
from email import policy

raw = open(sys.argv[1], 'rb').read()
msg = email.message_from_bytes(raw, policy=policy.default)

def part(p):
    d = {'type': p.get_content_type(), 'charset': p.get_param('charset'),
         'cte': str(p.get('Content-Transfer-Encoding', '')), 'disposition': p.get_content_disposition(),
         'description': str(p.get('Content-Description', '')), 'filename': p.get_filename(),
         'multipart': p.is_multipart(), 'defects': len(p.defects)}
    if p.is_multipart():
        d['children'] = [part(c) for c in p.iter_parts()]
    else:
        payload = p.get_payload(decode=True) or b''
        d['size'] = len(payload)
        d['sha256'] = hashlib.sha256(payload).hexdigest()
        if p.get_content_maintype() == 'text':
            # Line breaks travel as CRLF; give them back as the program wrote them.
            d['text'] = payload.decode(p.get_param('charset') or 'ascii').replace('\r\n', '\n')
        else:
            d['base64'] = base64.b64encode(payload).decode('ascii')
    return d

header_lines = raw.split(b'\r\n\r\n', 1)[0].split(b'\r\n')
result = {
    'from': str(msg['From']), 'reply_to': str(msg['Reply-To']), 'to': str(msg['To']),
    'subject': str(msg['Subject']), 'x_priority': str(msg['X-Priority']),
    'x_msmail_priority': str(msg['X-MSMAIL-Priority']), 'x_mailer': str(msg['X-mailer']),
    'date_utc': email.utils.parsedate_to_datetime(str(msg['Date'])).timestamp(),
    'date_raw': str(msg['Date']),
    'longest_header_line': max(len(l) for l in header_lines),
    'all_ascii': all(b < 128 for b in raw),
    'root': part(msg),
}
print(json.dumps(result))
)PY";

QString writeScript(const QString& folder, const QString& name, const char* text)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    // When the file cannot be opened the path is still returned, and the process that later runs
    // it fails and logs a warning.
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

QJsonObject readJson(const QString& path)
{
    QFile f(path);
    // A missing file gives an empty object, e.g. session() before any message arrived.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

QSslCertificate TestCertificates::ca() const
{
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(caCert);
    // An empty certificate when the file is missing or holds no PEM certificate.
    return certs.isEmpty() ? QSslCertificate() : certs.first();
}

const TestCertificates& TestCertificates::get()
{
    // Declared before `certs`, so the folder outlives it and is removed only at program exit.
    static QTemporaryDir dir;
    // Function-local statics are initialised once, on the first call, even from several threads.
    static const TestCertificates certs = [] {
        QProcess p;
        p.start(debianPython(), {QStringLiteral("-c"), QString::fromUtf8(certificateScript), dir.path()});
        p.waitForFinished(60000);
        // A failed script is only logged; the paths are returned anyway, and the servers that use
        // them then fail to start.
        if (p.exitCode() != 0)
            qWarning("certificates: %s", p.readAllStandardError().constData());
        const QString d = dir.path() + QLatin1Char('/');
        return TestCertificates{d + QStringLiteral("ca.pem"),        d + QStringLiteral("server.pem"),
                                d + QStringLiteral("server.key"),    d + QStringLiteral("other.pem"),
                                d + QStringLiteral("other.key"),     d + QStringLiteral("selfsigned.pem"),
                                d + QStringLiteral("selfsigned.key")};
    }();
    return certs;
}

quint16 freeLocalPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The port is released when `probe` is destroyed, so
    // another process may take it before the server binds it.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

SmtpTestServer::SmtpTestServer(const Options& options)
{
    const TestCertificates& certs = TestCertificates::get();
    const char* tls = options.tls == Tls::None       ? "none"
                      : options.tls == Tls::StartTls ? "starttls"
                                                     : "implicit";
    // Up to three tries with a fresh port each time; the loop stops as soon as m_port is set. If
    // all three fail, m_port stays 0 and isRunning() is false.
    for (int attempt = 0; attempt < 3 && m_port == 0; ++attempt) {
        const quint16 port = freeLocalPort();
        QJsonObject cfg{
            {QStringLiteral("out"), m_dir.path()},
            {QStringLiteral("port"), int(port)},
            {QStringLiteral("tls"), QLatin1String(tls)},
            {QStringLiteral("cert"), options.certFile.isEmpty() ? certs.serverCert : options.certFile},
            {QStringLiteral("key"), options.keyFile.isEmpty() ? certs.serverKey : options.keyFile},
            {QStringLiteral("user"), options.user},
            {QStringLiteral("password"), options.password},
            {QStringLiteral("exclude"), QJsonArray::fromStringList(options.excludeMechanisms)},
            {QStringLiteral("refused"), QJsonArray::fromStringList(options.refusedRecipients)},
        };
        m_process.start(debianPython(),
                        {QStringLiteral("-c"), QString::fromUtf8(serverScript),
                         QString::fromUtf8(QJsonDocument(cfg).toJson(QJsonDocument::Compact))});
        m_process.waitForStarted(30000);
        // Ends on a full line, on the process exiting, or after 30 seconds, with each wait limited
        // to the time that is left.
        QDeadlineTimer deadline(30000);
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired())
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        if (m_process.readLine().trimmed() == "READY") {
            m_port = port;
            break;
        }
        // The port was taken meanwhile, or the server could not start: keep why, try again.
        m_process.kill();
        m_process.waitForFinished(5000);
        // Keeps standard error from the latest failed try for startError().
        m_error = QString::fromUtf8(m_process.readAllStandardError());
    }
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() == QProcess::Running) {
        // Ending the script's input lets sys.stdin.read() return so the controller stops; a kill
        // follows only if it has not exited after ten seconds.
        m_process.closeWriteChannel(); // the server stops at the end of its input
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

bool SmtpTestServer::received() const
{
    // message.eml appears only after the server has accepted DATA.
    return QFile::exists(messagePath());
}
QString SmtpTestServer::messagePath() const
{
    return m_dir.path() + QStringLiteral("/message.eml");
}
QJsonObject SmtpTestServer::session() const
{
    return readJson(m_dir.path() + QStringLiteral("/session.json"));
}
QJsonObject SmtpTestServer::authAttempts() const
{
    return readJson(m_dir.path() + QStringLiteral("/auth.json"));
}

QJsonObject parseReceivedMessage(const QString& path)
{
    QTemporaryDir dir;
    const QString script = writeScript(dir.path(), QStringLiteral("parse.py"), parseScript);
    QProcess p;
    p.start(debianPython(), {script, path});
    p.waitForFinished(60000);
    // Failure is only logged; output that is not a JSON object gives an empty object.
    if (p.exitCode() != 0)
        qWarning("parse: %s", p.readAllStandardError().constData());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString receivedHtml(const QString& path)
{
    const QJsonObject message = parseReceivedMessage(path);
    // Missing keys or indexes give an undefined value, so the result is then an empty string.
    return message["root"]["children"][0]["text"].toString();
}

HttpTestServer::HttpTestServer(QByteArray response) : m_response(std::move(response))
{
    std::promise<quint16> listening;
    // The constructor blocks on this future until the thread has bound its port. That keeps the
    // reference to `listening` valid for as long as the thread uses it.
    std::future<quint16> port = listening.get_future();
    m_thread = std::thread([this, &listening] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        listening.set_value(server.serverPort());
        // Polls m_stop every 50 ms, so the destructor's join waits for at most one poll plus any
        // client being served.
        while (!m_stop) {
            if (!server.waitForNewConnection(50))
                continue;
            std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
            QByteArray request;
            QDeadlineTimer deadline(5000);
            // Reads until the blank line that ends the headers, five seconds pass, or 100 ms go by
            // with no data; any body is not read.
            while (!request.contains("\r\n\r\n") && !deadline.hasExpired() && client->waitForReadyRead(100))
                request += client->readAll();
            // Counted before replying, even for a request that never completed.
            ++m_requests;
            client->write(m_response);
            client->flush();
            // Each wait lasts up to a second and is repeated while bytes remain and progress is
            // made.
            while (client->bytesToWrite() > 0 && client->waitForBytesWritten(1000)) {
            }
            client->disconnectFromHost();
            if (client->state() != QAbstractSocket::UnconnectedState)
                client->waitForDisconnected(1000);
        }
    });
    m_port = port.get();
}

HttpTestServer::~HttpTestServer()
{
    // The thread sees the flag at its next poll, after finishing any client it is serving.
    m_stop = true;
    m_thread.join();
}

QString HttpTestServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}
