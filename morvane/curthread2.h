#pragma once
// The end of the deformer's busy marker.

class QTimer;
class QWidget;

namespace morvane {

// Ends busy: the default cursor, the poll timer on, the main window enabled.
void EndBusy(QTimer& fileDemon, QWidget& mainWindow);

}  // namespace morvane
