#include "shell/platform/qt_event_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "shell/platform/event_wait.h"

namespace corvil::platform {
namespace {

class QtWatch final : public ForeignLoop::Watch {
 public:
  QtWatch(int fd, bool write, std::function<void()> ready)
      : notifier_(static_cast<qintptr>(fd),
                  write ? QSocketNotifier::Write : QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, std::move(ready));
  }
  void SetEnabled(bool on) override { notifier_.setEnabled(on); }
  bool Enabled() const override { return notifier_.isEnabled(); }

 private:
  QSocketNotifier notifier_;
};

class QtTimer final : public ForeignLoop::Timer {
 public:
  QtTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
  }
  void Start(int ms) override { timer_.start(ms); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

class QtLoop final : public ForeignLoop {
 public:
  bool OnLoopThread() const override {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread() &&
           QAbstractEventDispatcher::instance() != nullptr;
  }
  std::unique_ptr<Watch> WatchFd(int fd, bool write, std::function<void()> ready) override {
    return std::make_unique<QtWatch>(fd, write, std::move(ready));
  }
  std::unique_ptr<Timer> MakeTimer() override { return std::make_unique<QtTimer>(); }
  void ProcessEvents(bool wait) override {
    QAbstractEventDispatcher::instance()->processEvents(
        wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  }
  void DeleteDeferred() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QtLoop g_qtLoop;

}  // namespace
}  // namespace corvil::platform

namespace {
// Run by every QCoreApplication as it is made (at once when one exists).
void InstallQtLoop() { corvil::platform::SetForeignLoop(&corvil::platform::g_qtLoop); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(InstallQtLoop)

extern "C" void corvil_qt_event_loop() {}
