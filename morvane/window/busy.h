#pragma once
// The deformer's busy marker: what busy means, and its start and end.

class QTimer;
class QWidget;

namespace morvane {

// Arms a timer; arming one that is armed already changes nothing.
void ArmTimer(QTimer& timer);

// Marks the deformer busy: the poll timer off, then the application-start
// cursor over every window of the program.
void BeginBusy(QTimer& fileDemon);

// Ends busy: the default cursor, the poll timer on, the main window enabled.
void EndBusy(QTimer& fileDemon, QWidget& mainWindow);

// The deformer is busy exactly while the application-start cursor shows.
bool IsBusy();

}  // namespace morvane
