#include "platform/endsignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "testing/program_starts.h"
#include "testing/run_loop.h"

namespace {

using platform::test::RunLoop;

// A main window that notes each close it receives, and on which thread.
class MainWindow : public QWidget {
 public:
  std::vector<QThread*> closedOn;
  std::vector<std::string>* events = nullptr;  // where the close is noted in turn with others

 protected:
  void closeEvent(QCloseEvent* event) override {
    closedOn.push_back(QThread::currentThread());
    if (events) events->push_back("closed");
    event->accept();
  }
};

// The signal reaches a thread other than the GUI thread while the loop runs;
// the loop ends with 0 and the window closes once, on the GUI thread.
TEST(EndSignals, EndTheLoopAndCloseTheMainWindowOnTheGuiThread) {
  platform::EndSignals endSignals;
  for (const int signal : kEndSignals) {
    SCOPED_TRACE(::strsignal(signal));
    MainWindow window;
    window.show();
    std::thread sender;
    QTimer::singleShot(0, [&] { sender = std::thread([signal] { ::raise(signal); }); });
    EXPECT_EQ(RunLoop(window), 0);
    sender.join();
    EXPECT_EQ(window.closedOn, std::vector<QThread*>{qApp->thread()});
    EXPECT_FALSE(window.isVisible());
  }
}

// Signals that came before the loop ran wait for it; two of them close the
// window once.
TEST(EndSignals, SignalsBeforeTheLoopEndItAtOnce) {
  platform::EndSignals endSignals;
  MainWindow window;
  window.show();
  ::raise(SIGTERM);
  ::raise(SIGINT);
  EXPECT_EQ(RunLoop(window), 0);
  EXPECT_EQ(window.closedOn.size(), 1u);
}

// A box open when the signal comes ends as if cancelled; the handler that
// opened it goes on to its end, and a box it shows after that returns at
// once. Only then does the main window close.
TEST(EndSignals, ABoxOpenThenEndsAsCancelledBeforeTheWindowCloses) {
  platform::EndSignals endSignals;
  std::vector<std::string> events;
  MainWindow window;
  window.events = &events;
  window.show();
  const auto answer = [&] {
    const platform::MsgResult result =
        platform::MessageBox("Transfer?", "Confirmation", platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question);
    events.push_back(result == platform::MsgResult::No ? "No" : "not No");
  };
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      events.push_back(QApplication::activeModalWidget() ? "box open" : "no box");
      ::raise(SIGTERM);
    });
    answer();
    answer();
    events.push_back("handler done");
  });
  EXPECT_EQ(RunLoop(window), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"box open", "No", "No", "handler done", "closed"}));
}

// A signal the process was started with ignored (nohup) stays ignored, and
// the actions from before come back afterwards.
TEST(EndSignals, KeepAnIgnoredSignalIgnoredAndPutTheActionsBack) {
  const auto handlerOf = [](int signal) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
  };
  ::signal(SIGHUP, SIG_IGN);
  {
    platform::EndSignals endSignals;
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_NE(handlerOf(SIGINT), SIG_DFL);
  }
  EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
  ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
