#include "shell/platform/serial_websocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "shell/platform/port_names.h"
#include "shell/platform/serial_socket.h"

namespace corvil::platform {
namespace {

constexpr int kHandshakeTimeoutMs = 10000;
// Frames waiting to leave before the line stops being read for more: the
// rest waits in the line's own bounded output queue.
constexpr qint64 kMaxUnsent = 1 << 20;
constexpr size_t kFramePiece = 65536;
// A server's single message is held whole by Qt before it is passed on.
constexpr quint64 kMaxIncomingMessage = 16u << 20;

struct Target {
  QUrl url;
  bool text = false;               // written bytes leave as text frames
  QList<QSslCertificate> trusted;  // besides the system's authorities
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<Target> ParseTarget(const std::string& text) {
  Target t;
  std::string address = text;
  if (const size_t semi = address.rfind(';'); semi != std::string::npos) {
    const std::string option = Lower(address.substr(semi + 1));
    if (option == "text")
      t.text = true;
    else if (option != "binary")
      return std::nullopt;
    address.resize(semi);
  }
  for (const char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
  t.url = QUrl(QString::fromStdString(address), QUrl::StrictMode);
  const QString scheme = t.url.scheme().toLower();
  if (!t.url.isValid() || (scheme != "ws" && scheme != "wss") || t.url.host().isEmpty() ||
      !t.url.userInfo().isEmpty() || t.url.hasFragment())
    return std::nullopt;
  return t;
}

// The Windows-1252 byte of a character above U+00FF, or -1.
int Cp1252Byte(char16_t c) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

// A text frame as browser emulators write it: one character per byte.
QByteArray TextToBytes(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c <= 0xFF)
      out.append(static_cast<char>(c));
    else if (const int b = Cp1252Byte(c); b >= 0)
      out.append(static_cast<char>(b));
  }
  return out;
}

bool WriteAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    const ssize_t w = send(fd, bytes, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

struct Handshake {
  PortError error = PortError::None;
  std::string host, refusal;
};

// The connection's side of the line: on a thread of its own, it moves what
// the server sends onto its end of the socket pair and what the line writes
// into frames. When either side goes, the other sees the line end.
class WebSocketLink {
 public:
  WebSocketLink(int bridge, Target target) : bridge_(bridge), target_(std::move(target)) {
    anchor_.moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(
        &anchor_, [this] { Open(); }, Qt::QueuedConnection);
  }

  ~WebSocketLink() {
    QMetaObject::invokeMethod(
        &anchor_,
        [this] {
          if (socket_) {
            socket_->close();
            socket_->flush();
          }
          delete notifier_;
          delete socket_;
          notifier_ = nullptr;
          socket_ = nullptr;
          thread_.quit();
        },
        Qt::QueuedConnection);
    thread_.wait();
    close(bridge_);
  }

  // Blocks until the server answered the handshake or the attempt failed.
  Handshake Wait() {
    std::future<Handshake> f = handshake_.get_future();
    if (f.wait_for(std::chrono::milliseconds(kHandshakeTimeoutMs + 2000)) !=
        std::future_status::ready) {
      Handshake h;
      h.error = PortError::ConnectFailed;
      return h;
    }
    return f.get();
  }

 private:
  void Open() {
    socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest);
    socket_->setMaxAllowedIncomingMessageSize(kMaxIncomingMessage);
    if (!target_.trusted.isEmpty()) {
      QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
      tls.addCaCertificates(target_.trusted);
      socket_->setSslConfiguration(tls);
    }
    const QString host = target_.url.host();
    QObject::connect(socket_, &QWebSocket::connected, socket_, [this] {
      Settle({});
      notifier_ = new QSocketNotifier(bridge_, QSocketNotifier::Read);
      QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { Outgoing(); });
      QObject::connect(socket_, &QWebSocket::bytesWritten, socket_, [this] { Resume(); });
    });
    QObject::connect(
        socket_, &QWebSocket::sslErrors, socket_, [this, host](const QList<QSslError>& errors) {
          // Never ignored: Qt then refuses the connection.
          refusal_ = errors.isEmpty() ? std::string() : errors.first().errorString().toStdString();
          refused_host_ = host.toStdString();
        });
    QObject::connect(socket_, &QWebSocket::binaryMessageReceived, socket_,
                     [this](const QByteArray& data) { Incoming(data); });
    QObject::connect(socket_, &QWebSocket::textMessageReceived, socket_,
                     [this](const QString& text) { Incoming(TextToBytes(text)); });
    QObject::connect(socket_, &QWebSocket::disconnected, socket_, [this] { End(); });
    QTimer::singleShot(kHandshakeTimeoutMs, socket_, [this] {
      if (!settled_) socket_->abort();
    });
    socket_->open(target_.url);
  }

  void Settle(Handshake h) {
    if (settled_) return;
    settled_ = true;
    handshake_.set_value(std::move(h));
  }

  // The connection went: refused, timed out, closed by the server, reset.
  void End() {
    Handshake h;
    h.error = refusal_.empty() ? PortError::ConnectFailed : PortError::CertificateRefused;
    h.host = refused_host_;
    h.refusal = refusal_;
    Settle(h);
    if (notifier_) notifier_->setEnabled(false);
    shutdown(bridge_, SHUT_RDWR);
  }

  void Incoming(const QByteArray& data) {
    if (!WriteAll(bridge_, data.constData(), static_cast<size_t>(data.size()))) socket_->abort();
  }

  void Outgoing() {
    char buffer[kFramePiece];
    const ssize_t n = recv(bridge_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {  // the line was closed on our side
      notifier_->setEnabled(false);
      socket_->close();
      return;
    }
    const QByteArray bytes(buffer, static_cast<qsizetype>(n));
    if (target_.text)
      socket_->sendTextMessage(QString::fromLatin1(bytes));
    else
      socket_->sendBinaryMessage(bytes);
    if (socket_->bytesToWrite() > kMaxUnsent) notifier_->setEnabled(false);
  }

  void Resume() {
    if (notifier_ && !notifier_->isEnabled() && socket_->bytesToWrite() <= kMaxUnsent &&
        socket_->state() == QAbstractSocket::ConnectedState)
      notifier_->setEnabled(true);
  }

  const int bridge_;
  const Target target_;
  QThread thread_;
  QObject anchor_;
  // Owned by the link's thread.
  QWebSocket* socket_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  bool settled_ = false;
  std::string refusal_, refused_host_;
  std::promise<Handshake> handshake_;
};

class WebSocketPort : public SocketPort {
 public:
  WebSocketPort(int fd, std::unique_ptr<WebSocketLink> link)
      : SocketPort(fd, false), link_(std::move(link)) {}
  ~WebSocketPort() override {
    // A link blocked on a full pair gives up at once.
    shutdown(fd_, SHUT_RDWR);
    link_.reset();
  }

 private:
  std::unique_ptr<WebSocketLink> link_;
};

}  // namespace

bool IsWebSocketTarget(const std::string& target) {
  const std::string head = Lower(target.substr(0, 6));
  return head.rfind("ws://", 0) == 0 || head == "wss://";
}

PortOpen OpenWebSocketPort(const std::string& text) {
  PortOpen r;
  const std::optional<Target> target = ParseTarget(text);
  if (!target) {
    r.error = PortError::BadAddress;
    return r;
  }
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    r.error = PortError::ConnectFailed;
    return r;
  }
  fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
  Target t = *target;
  if (const std::string file = ReadPortTable().trusted_certificates; !file.empty())
    t.trusted = QSslCertificate::fromPath(QString::fromStdString(file), QSsl::Pem);
  auto link = std::make_unique<WebSocketLink>(pair[1], std::move(t));
  const Handshake h = link->Wait();
  if (h.error != PortError::None) {
    link.reset();
    close(pair[0]);
    r.error = h.error;
    r.host = h.host;
    r.refusal = h.refusal;
    return r;
  }
  r.port = std::make_unique<WebSocketPort>(pair[0], std::move(link));
  return r;
}

void OfferWebSocketLines() { RegisterLineKind(IsWebSocketTarget, OpenWebSocketPort); }

}  // namespace corvil::platform
