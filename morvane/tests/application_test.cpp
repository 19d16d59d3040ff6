// The application object of the deformer: an exception that an event handler
// lets out is shown after the mesh is released, and the event loop goes on.

#include "application.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

#include "main.h"
#include "platform/dialogs.h"

namespace {

using namespace morvane;

TEST(Application, AnEscapedExceptionReleasesTheMeshAndIsShown) {
  std::vector<platform::MessageBoxRequest> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& request) {
    boxes.push_back(request);
    return platform::MsgResult::Ok;
  });
  TMainForm form;
  MainForm = &form;
  shared::ModelState& model = form.Doc().model;
  model.vertices.resize(3);
  model.baseVertices.resize(3);
  model.polygons.resize(1);
  model.holdVertices[0].resize(3);

  bool after = false;
  QTimer::singleShot(0, [] { throw std::runtime_error("Out of memory."); });
  QTimer::singleShot(5, [&] {
    after = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();

  EXPECT_TRUE(after);  // the loop went on
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Out of memory.");
  EXPECT_EQ(boxes[0].caption, "Morvane");
  EXPECT_EQ(model.vertexCount(), 0);
  EXPECT_TRUE(model.baseVertices.empty() && model.polygons.empty() && model.holdVertices[0].empty());
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace

// The tests run inside the deformer's own application object.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
